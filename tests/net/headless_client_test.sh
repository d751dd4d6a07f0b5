#!/usr/bin/env bash
# The client's headless start-up against the stand-in server started as its own process, over
# HTTPS with a certificate authority made for this run (release builds allow nothing else).
# Usage: headless_client_test.sh CLIENT DEVSERVER HOME
set -euo pipefail
client="$1" devserver="$2" home="$3"
rm -rf "$home"
mkdir -p "$home"
help="$("$devserver" --help)"
grep -q "usage: bingo-devserver" <<<"$help"
for bad in "--port abc" "--port 70000" "--fault nonsense" "--fault x:explode" "--tls only-one" "--what"; do
  # shellcheck disable=SC2086
  if "$devserver" $bad 2>/dev/null; then echo "bingo-devserver accepted: $bad" >&2; exit 1; fi
done
help="$("$client" --headless --help)"
grep -q "exit-after" <<<"$help"
if "$client" --headless --server "https://127.0.0.1:1/api/" 2>/dev/null; then echo "a run without --exit-after must fail" >&2; exit 1; fi
work="$(mktemp -d)"
log="$work/devserver.log"
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
# shellcheck source=tests/support/tls_fixture.sh
source "$(dirname "$0")/../support/tls_fixture.sh"
make_test_tls
"$devserver" --port 0 --tls "$work/server.pem" "$work/server.key" >"$log" 2>&1 &
pid=$!
for _ in $(seq 50); do grep -q "listening on" "$log" && break; sleep 0.1; done
base="$(grep -o 'https://[0-9.:]*/' "$log" | head -n1)"
[ -n "$base" ] || { echo "the stand-in did not start" >&2; cat "$log" >&2; exit 1; }

out="$("$client" --home "$home" --headless --server "${base}api/" --exit-after upgrade-check --ca "$work/ca.pem")"
echo "$out"
grep -q "upgrade check passed" <<<"$out"

out="$("$client" --home "$home" --headless --server "${base}api/" --exit-after account-check --ca "$work/ca.pem")"
echo "$out"
grep -q "next step:" <<<"$out"

# A server that refuses the client ends in the lost-connection dialog and a failing exit.
if "$client" --home "$home" --headless --server "https://127.0.0.1:1/api/" --exit-after upgrade-check; then
  echo "an unreachable server must fail the run" >&2
  exit 1
fi
grep -q "accepted" "$log"
! grep -q "refused" "$log"
