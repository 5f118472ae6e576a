#!/usr/bin/env bash
# Plays a short script with feed-sim and reads it with feed-probe, as it
# arrives and tick by tick; the frames must be the expected ones. Then a
# generated heat, and options that are not numbers where numbers belong,
# which both tools refuse with the usage.
set -euo pipefail
sim=$1 probe=$2 data=$3
out=$(mktemp -d)
coproc SIM { exec "$sim" --port 0 --speed 0 --clock 10:00:00 "$data/feed.txt"; }
trap 'kill "$SIM_PID" 2>/dev/null || true; rm -rf "$out"' EXIT
read -t 10 -r greeting <&"${SIM[0]}"
port=${greeting##*:}
for mode in "" --tick; do
  timeout 20 "$probe" "127.0.0.1:$port" $mode | sed -E 's/^ *[0-9]+ //' >"$out/probe"
  diff -u "$data/expected.txt" "$out/probe"
done
# A generated heat is the same each time and holds every kind of feed line.
"$sim" --generate 3 >"$out/heat1"
"$sim" --generate 3 >"$out/heat2"
cmp "$out/heat1" "$out/heat2"
for kind in I T START_I P START_P S R F SYNC; do
  grep -q "^+[0-9]* $kind\(;\|\$\)" "$out/heat1" || { echo "no $kind line" >&2; exit 1; }
done
while read -r tool args; do
  status=0
  timeout 5 "${!tool}" $args >/dev/null 2>&1 </dev/null || status=$?
  if [[ $status -ne 2 ]]; then
    echo "$tool $args: exit $status, expected the usage (2)" >&2
    exit 1
  fi
done <<BAD
sim --port abc $data/feed.txt
sim --port 99999 $data/feed.txt
sim --speed fast $data/feed.txt
sim --clock 25:00 $data/feed.txt
sim --generate 5x
sim --loop --speed 0 $data/feed.txt
probe 127.0.0.1:abc
probe 127.0.0.1:70000
probe 127.0.0.1:
BAD
# With --loop the script starts again on the same connection and its clock goes on.
kill "$SIM_PID"; wait "$SIM_PID" 2>/dev/null || true # one coprocess at a time
printf '+100 SYNC;{NOW}\n+100 S;1\n' >"$out/loop.txt"
coproc LOOP { exec "$sim" --port 0 --speed 10 --clock 0 --loop "$out/loop.txt"; }
trap 'kill "$LOOP_PID" 2>/dev/null || true; rm -rf "$out"' EXIT
read -t 10 -r greeting <&"${LOOP[0]}"
exec 3<>"/dev/tcp/127.0.0.1/${greeting##*:}"
lines=$(timeout 10 head -n 6 <&3 | tr -d '\r')
exec 3<&-
expected=$'SYNC;100\nS;1\nSYNC;300\nS;1\nSYNC;500\nS;1'
[[ $lines == "$expected" ]] || { echo "loop: got"$'\n'"$lines" >&2; exit 1; }
