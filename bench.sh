#!/usr/bin/env bash
# ./bench.sh [FILTER]  (named .sh beside the folder bench/ of the benchmarks)
# Builds every benchmark of bench/ in Release (-O2) in its own build folder,
# build-bench/, and runs those whose name matches the regular expression
# FILTER (all when omitted), each REPETITIONS times (5 by default), the
# repetitions of an executable's benchmarks in random order. Each benchmark
# shows its median line; a benchmark with a peer (a system library doing the
# same job) first checks in a process of its own that both give the same
# output (the pixels of a decoded PNG or a resized picture; a difference
# stops it with an error, shown MISSED), then runs ours and each peer's in a
# process of its own (bench/peer.h: a repetition is one round, the sides'
# order reversed from one to the next) and prints the peer's time (peer_us)
# and its own time over the peer's (ratio). At the end, one table gives every
# goal and ratio: the median of the figure over the repetitions with the
# lowest and highest, the goal, and met or MISSED, then the missed ones again
# with the machine's load.
set -euo pipefail
cd "$(dirname "$0")"
# The packages of the build and the peers (libpng, libspng, pixman).
source ./setup.sh
lumeno_packages

filter=${1:-.}
repetitions=${REPETITIONS:-5}
build=${BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
mapfile -t targets < <(ninja -C "$build" -t targets all | sed -n 's/^\(bench_[a-z0-9_]*\): .*/\1/p')
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]}"

BENCH_GOALS_FILE=$(mktemp)
export BENCH_GOALS_FILE
trap 'rm -f "$BENCH_GOALS_FILE"' EXIT
ran=0
for target in "${targets[@]}"; do
  executable=$(find "$build/bench" -type f -name "$target" -perm -u+x | head -n 1)
  [[ -n $(./"$executable" --benchmark_list_tests --benchmark_filter="$filter" 2>/dev/null) ]] ||
    continue
  echo "== $target"
  ./"$executable" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true
  ran=1
done
((ran)) || { echo "No benchmark matches '$filter'" >&2; exit 1; }

echo
echo "== Every goal and ratio, $repetitions repetitions ($(uptime | sed 's/.*load/load/'))"
cat "$BENCH_GOALS_FILE"
met=$(grep -c ' met$' "$BENCH_GOALS_FILE" || true)
missed=$(grep -c ' MISSED' "$BENCH_GOALS_FILE" || true)
echo "$met of $((met + missed)) goals met"
if ((missed)); then
  echo
  echo "== MISSED ($(uptime | sed 's/.*load/load/'))"
  grep ' MISSED' "$BENCH_GOALS_FILE"
fi
