#!/usr/bin/env bash
# fuzz/ci_fuzz.sh SOURCE_DIR BUILD_DIR TARGET RUNS SECONDS
# The fuzzing run of the tests: builds fuzz_TARGET with clang, libFuzzer and the
# sanitizers in BUILD_DIR (a build of its own, so the normal build is not slowed;
# later runs rebuild only what changed), then runs it for RUNS inputs from its
# seeds and dictionary, at most SECONDS seconds and 2 GB. Without clang or
# libFuzzer's runtime it skips (status 77) and says why.
set -euo pipefail
source_dir=$1 build=$2 target=$3 runs=$4 seconds=$5

if ! command -v clang++ >/dev/null 2>&1 ||
   ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed"; then
  echo "SKIPPED: fuzzing needs clang and libclang-rt-14-dev (sudo apt-get install clang libclang-rt-14-dev)"
  exit 77
fi

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMENO_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target "fuzz_$target" >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/lumeno-fuzz-ci-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/artifacts"
"$build/fuzz/fuzz_${target}_replay" --write-seeds "$work/corpus" >/dev/null
"$build/fuzz/fuzz_${target}_replay" --write-dict "$work/dict"
dict=()
[[ -s $work/dict ]] && dict=(-dict="$work/dict")

status=0
start=$SECONDS
(cd "$work" && TMPDIR=$work "$build/fuzz/fuzz_$target" corpus "${dict[@]}" -runs="$runs" \
   -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=4096 -timeout=10 \
   -print_final_stats=1 -artifact_prefix="$work/artifacts/" >"$work/log" 2>&1) || status=$?
echo "fuzz_$target: $((SECONDS - start)) s, status $status"
grep '^stat::number_of_executed_units\|^stat::peak_rss_mb' "$work/log" || true
if ((status != 0)); then
  tail -n 60 "$work/log"
  for f in "$work"/artifacts/*; do
    [[ -e $f ]] && echo "finding: $(basename "$f") (hex below)" && od -An -tx1 "$f" | head -40
  done
  echo "Keep the finding as a saved case in fuzz/cases/$target/ and as a test, and mend the reader." >&2
  exit 1
fi
