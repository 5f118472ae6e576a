#!/usr/bin/env bash
# ./bench.sh [FILTER]  (named .sh beside the folder bench/ of the benchmarks)
# Builds every benchmark of bench/ in Release (-O2) in its own build folder,
# build-bench/, and runs those whose name matches the regular expression
# FILTER (all when omitted). A benchmark with a peer prints the peer's time
# per iteration (peer_us) and its own time over the peer's (ratio).
set -euo pipefail
cd "$(dirname "$0")"

filter=${1:-.}
build=${BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
mapfile -t targets < <(ninja -C "$build" -t targets all | sed -n 's/^\(bench_[a-z0-9_]*\): .*/\1/p')
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]}"

ran=0
for target in "${targets[@]}"; do
  executable=$(find "$build/bench" -type f -name "$target" -perm -u+x | head -n 1)
  [[ -n $(./"$executable" --benchmark_list_tests --benchmark_filter="$filter" 2>/dev/null) ]] ||
    continue
  echo "== $target"
  ./"$executable" --benchmark_filter="$filter"
  ran=1
done
((ran)) || { echo "No benchmark matches '$filter'" >&2; exit 1; }
