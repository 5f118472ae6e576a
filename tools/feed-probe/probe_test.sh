#!/usr/bin/env bash
# Plays a short script with feed-sim and reads it with feed-probe, as it
# arrives and tick by tick; the frames must be the expected ones.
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
