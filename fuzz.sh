#!/usr/bin/env bash
# ./fuzz.sh [TARGET] [SECONDS]  (named .sh beside the folder fuzz/ of the targets)
# Builds the fuzz targets of fuzz/ with clang, libFuzzer and the address and
# undefined-behaviour sanitizers in build-fuzz/, then runs TARGET (every target
# when it is omitted or "all") for SECONDS each (60 by default), at most
# FUZZ_JOBS at a time (4 by default). Each run starts from the target's seeds
# and works in a temporary folder in memory (/dev/shm where there is one),
# removed afterwards. Prints the executions and findings of each target; a
# finding's input is kept in fuzz-findings/<target>/ and the status is 1.
set -euo pipefail
cd "$(dirname "$0")"

target=${1:-all}
seconds=${2:-60}
jobs=${FUZZ_JOBS:-4}

# What the fuzzing build adds to the packages ./test installs.
packages=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages: ${missing[*]}; install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

mapfile -t all < <(sed -n 's/^lumeno_fuzz(\([a-z0-9_]*\).*/\1/p' fuzz/CMakeLists.txt)
if [[ $target == all ]]; then
  targets=("${all[@]}")
elif [[ " ${all[*]} " == *" $target "* ]]; then
  targets=("$target")
else
  echo "Unknown target '$target'; the targets are: ${all[*]}" >&2
  exit 2
fi

build=${FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMENO_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

memory=/dev/shm
[[ -d $memory && -w $memory ]] || memory=${TMPDIR:-/tmp}
work=$(mktemp -d "$memory/lumeno-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
findings_dir=$PWD/fuzz-findings

# One target: seeds into a fresh corpus, then libFuzzer for the given time.
# Its files go to a folder of its own, which is also its TMPDIR.
run_target() {
  local name=$1 dir=$work/$1
  mkdir -p "$dir/corpus" "$dir/tmp" "$dir/artifacts"
  "$build/fuzz/fuzz_${name}_replay" --write-seeds "$dir/corpus" >/dev/null
  local status=0
  # The leak check at exit leaves out fontconfig's caches (tests/lsan.supp), as
  # ./test's sanitizer build does, and skips the thread-local blocks of the
  # libraries Qt loads at run time, which this compiler's checker misreads.
  (cd "$dir" && TMPDIR=$dir/tmp ASAN_OPTIONS=intercept_tls_get_addr=0 \
     LSAN_OPTIONS=suppressions=$OLDPWD/tests/lsan.supp:print_suppressions=0 \
     "$OLDPWD/$build/fuzz/fuzz_$name" corpus \
     -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
     -print_final_stats=1 -artifact_prefix="$dir/artifacts/" >"$dir/log" 2>&1) || status=$?
  echo "$status" >"$dir/status"
}

running=0
for name in "${targets[@]}"; do
  echo "fuzzing $name for $seconds s"
  run_target "$name" &
  if ((++running >= jobs)); then
    wait -n || true
    ((running--))
  fi
done
wait

found=0
printf '\n%-20s %14s %10s %9s\n' target executions "per second" findings
for name in "${targets[@]}"; do
  dir=$work/$name
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log")
  artifacts=("$dir"/artifacts/*)
  [[ -e ${artifacts[0]} ]] || artifacts=()
  count=${#artifacts[@]}
  if (($(cat "$dir/status") != 0)) && ((count == 0)); then count=1; fi
  printf '%-20s %14s %10s %9s\n' "$name" "${runs:-?}" "${rate:-?}" "$count"
  if ((count > 0)); then
    found=1
    mkdir -p "$findings_dir/$name"
    cp "$dir/log" "$findings_dir/$name/log"
    ((${#artifacts[@]})) && cp "${artifacts[@]}" "$findings_dir/$name/"
  fi
done

if ((found)); then
  cat >&2 <<EOF

Findings are in $findings_dir/<target>/ with the fuzzer's log. Replay one with
  $build/fuzz/fuzz_<target>_replay <file>
then keep it as a saved case in fuzz/cases/<target>/ and as a named case in the
ordinary tests, and mend the reader.
EOF
  exit 1
fi
