#!/usr/bin/env bash
# Kills the client with SIGKILL at random points of a hot update, then lets a second run finish:
# it must end with every listed file present with its digest, no temporary file left, and the
# updated scripts running. Every fourth kill comes before the first transfer begins (its time from
# one timed run without a kill), the others once a random number of transfers has begun; more than
# half of the kills must find the update mid-transfer (some files fetched or being fetched, not all
# of them in place), which a client that finished before any kill would never show.
# Usage: hot_update_kill_test.sh CLIENT DEVSERVER BUNDLE_TOOL CONTENT_DIR ROUNDS
set -euo pipefail
# shellcheck source=tests/support/tls_fixture.sh
source "$(dirname "$0")/../support/tls_fixture.sh"
client="$1" devserver="$2" bundle="$3" content="$4" rounds="$5"
work="$(mktemp -d)"
pid=""
victim=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$victim" ] && kill -9 "$victim" 2>/dev/null; rm -rf "$work"' EXIT
# Private copies: a rebuild during a long run must not swap the programs under it.
cp "$client" "$work/bingo-client"
cp "$devserver" "$work/bingo-devserver"
client="$work/bingo-client" devserver="$work/bingo-devserver"

# The served update: the shipped scripts with a changed game module (its mark is logged as an
# error, which every build writes), and 200 resource files.
cp -r "$content/lua" "$work/lua"
sed -i 's/^  Game.started = true$/  Game.started = true\n  Util.LogError("updated scripts running")/' "$work/lua/Logic/Game.lua"
grep -q "updated scripts running" "$work/lua/Logic/Game.lua"
"$bundle" "$work/served" lua/lua.vbund="$work/lua" >/dev/null 2>&1
for i in $(seq 200); do
  mkdir -p "$work/served/res/$((i % 7))"
  head -c $(((i * 7919) % 20000 + 1)) /dev/urandom >"$work/served/res/$((i % 7))/file$i.bin"
done
(cd "$work/served" && find res -type f | sort | while read -r f; do echo "$f|$(md5sum "$f" | cut -d' ' -f1)"; done) >>"$work/served/files.txt"

# A short pause per file keeps the update running long enough to be hit.
make_test_tls
"$devserver" --port 0 --tls "$work/server.pem" "$work/server.key" --hotfix "$work/served" --hotfix-fault '*:delay=4' >"$work/devserver.log" 2>&1 &
pid=$!
for _ in $(seq 50); do grep -q "listening on" "$work/devserver.log" && break; sleep 0.1; done
base="$(grep -o 'https://[0-9.:]*/' "$work/devserver.log" | head -n1)"
[ -n "$base" ] || { echo "the stand-in did not start" >&2; cat "$work/devserver.log" >&2; exit 1; }

check() {
  local data="$1/data/vesper_framework" bad=0
  while IFS='|' read -r path digest; do
    [ -n "$path" ] || continue
    if [ "$(md5sum "$data/$path" 2>/dev/null | cut -d' ' -f1)" != "$digest" ]; then
      echo "missing or wrong: $path" >&2
      bad=1
    fi
  done <"$work/served/files.txt"
  if find "$data" -name '*.part' -o -name '*.tmp' | grep -q .; then
    echo "temporary files left:" >&2
    find "$data" -name '*.part' -o -name '*.tmp' >&2
    bad=1
  fi
  return $bad
}

# How many of the served resource files are in place, and how many transfers have begun (a file
# in place, or its ".part" beside it: a pass renames its files into place together at its end).
resources_on_disk() {
  { find "$1/data/vesper_framework/res" -type f -name '*.bin' 2>/dev/null || true; } | wc -l
}
transfers_begun() {
  { find "$1/data/vesper_framework/res" -type f \( -name '*.bin' -o -name '*.bin.part' \) 2>/dev/null || true; } | wc -l
}
resources=$(grep -c '^res/' "$work/served/files.txt")
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# One run without a kill times the update on this machine: when the first transfer begins, and
# that the last file comes into place (milliseconds after the start).
home="$work/calibration"
started=$(now_ms) first="" last=""
"$client" --home "$home" --headless --server "${base}api/" --exit-after scripts-started --ca "$work/ca.pem" >/dev/null 2>&1 &
victim=$!
while kill -0 "$victim" 2>/dev/null; do
  [ -z "$first" ] && [ "$(transfers_begun "$home")" -gt 0 ] && first=$(($(now_ms) - started))
  if [ "$(resources_on_disk "$home")" -ge "$resources" ]; then last=$(($(now_ms) - started)) && break; fi
  sleep 0.005
done
wait "$victim" 2>/dev/null || true
victim=""
[ -n "$first" ] && [ -n "$last" ] || { echo "the update without a kill did not fetch every file" >&2; exit 1; }
rm -rf "$home"
echo "update timed: first file after $first ms, last after $last ms" >&2
sleep_ms() { sleep "$(($1 / 1000)).$(printf '%03d' $(($1 % 1000)))"; }

passed=0 failed=0 hits=0 midway=0
for round in $(seq "$rounds"); do
  home="$work/home$round"
  "$client" --home "$home" --headless --server "${base}api/" --exit-after scripts-started --ca "$work/ca.pem" >/dev/null 2>&1 &
  victim=$!
  if [ $((round % 4)) -eq 0 ]; then
    # Every fourth kill before the transfers: in the start-up or the copy step.
    sleep_ms $((RANDOM % first))
  else
    # The others among the transfers, as soon as a random number of them has begun (a machine of
    # any speed: the count, not the clock, places the kill).
    target=$((1 + RANDOM % (resources - resources / 10)))
    while kill -0 "$victim" 2>/dev/null && [ "$(transfers_begun "$home")" -lt "$target" ]; do sleep 0.002; done
  fi
  if kill -9 "$victim" 2>/dev/null; then
    hits=$((hits + 1))
    wait "$victim" 2>/dev/null || true
    # A kill in the middle of the transfers: some have begun, not all files are in place.
    if [ "$(transfers_begun "$home")" -gt 0 ] && [ "$(resources_on_disk "$home")" -lt "$resources" ]; then
      midway=$((midway + 1))
    fi
  fi
  wait "$victim" 2>/dev/null || true
  victim=""
  if "$client" --home "$home" --headless --server "${base}api/" --exit-after scripts-started --ca "$work/ca.pem" \
    >"$work/out" 2>"$work/err" && grep -q "updated scripts running" "$work/err" && check "$home"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "round $round failed:" >&2
    tail -n 5 "$work/out" "$work/err" >&2 || true
  fi
  rm -rf "$home"
done
# The local hot-update address, plain http to this machine (debug builds; release builds refuse
# the option).
home="$work/local"
"$devserver" --port 0 --hotfix "$work/served" >"$work/local.log" 2>&1 &
localpid=$!
for _ in $(seq 50); do grep -q "listening on" "$work/local.log" && break; sleep 0.1; done
port="$(grep -o 'http://127.0.0.1:[0-9]*' "$work/local.log" | head -n1)" port="${port##*:}"
set +e
"$client" --home "$home" --headless --server "${base}api/" --exit-after hot-update --ca "$work/ca.pem" \
  --hot-update local --local-server "127.0.0.1:$port" >"$work/out" 2>"$work/err"
code=$?
set -e
kill "$localpid"
if [ "$code" -eq 2 ]; then
  grep -q "debug builds only" "$work/err" || { cat "$work/err" >&2; failed=$((failed + 1)); }
elif [ "$code" -ne 0 ] || ! grep -q "Android/StreamingAssets/files.txt" "$work/err"; then
  echo "the local hot-update address was not used" >&2
  tail -n 5 "$work/err" >&2
  failed=$((failed + 1))
fi
echo "kill test: $passed of $rounds rounds passed ($hits kills hit a running client, $midway of them mid-transfer)" >&2
# Most kills must land among the transfers, where an interrupted file can be left behind.
if [ $((midway * 2)) -le "$rounds" ]; then
  echo "only $midway of $rounds kills hit the client mid-transfer" >&2
  failed=$((failed + 1))
fi
[ "$failed" -eq 0 ]
