#!/usr/bin/env bash
# A hot update into a nearly full file system shows the "Disk full" tip and ends in the
# lost-connection dialog after the bounded passes. Needs user namespaces (a private tmpfs);
# skipped (77) where they are not allowed.
# Usage: hot_update_disk_full_test.sh CLIENT DEVSERVER
set -euo pipefail
# shellcheck source=tests/support/tls_fixture.sh
source "$(dirname "$0")/../support/tls_fixture.sh"
client="$1" devserver="$2"
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
unshare -r -m true 2>/dev/null || { echo "no user namespaces: skipped"; exit 77; }
mkdir -p "$work/served/res" "$work/home"
head -c 3000000 /dev/urandom >"$work/served/res/big.bin"
echo "res/big.bin|$(md5sum "$work/served/res/big.bin" | cut -d' ' -f1)" >"$work/served/files.txt"
make_test_tls
"$devserver" --port 0 --tls "$work/server.pem" "$work/server.key" --hotfix "$work/served" >"$work/devserver.log" 2>&1 &
pid=$!
for _ in $(seq 50); do grep -q "listening on" "$work/devserver.log" && break; sleep 0.1; done
base="$(grep -o 'https://[0-9.:]*/' "$work/devserver.log" | head -n1)"
set +e
unshare -r -m sh -c 'mount -t tmpfs -o size=1500k tmpfs "$1" && exec "$2" --home "$1" --headless --server "$3" --exit-after hot-update --ca "$4"' \
  sh "$work/home" "$client" "${base}api/" "$work/ca.pem" >"$work/out" 2>"$work/err"
code=$?
set -e
cat "$work/out"
[ "$code" -eq 1 ] || { echo "expected exit 1, got $code" >&2; tail -n 20 "$work/err" >&2; exit 1; }
grep -q "tip: Disk full, failed to start game." "$work/out"
grep -q "lost connection" "$work/out"
