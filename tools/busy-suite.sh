#!/usr/bin/env bash
# tools/busy-suite.sh [-b BUILD_DIR] [-n RUNS] [-c CPUS] [-k BUSY] [-- CTEST_ARGS...]
# Runs the tests of a built folder (build/ when none is named) RUNS times (5)
# on a busy machine: BUSY processes that only spin (two per core when not
# given) share the cores CPUS (0,1: a 2-core machine) with the tests, every
# one pinned there by taskset, so each test gets a fraction of a core and is
# put aside at any moment. CTest runs as many tests at once as CPUS has cores
# (JOBS when set); CTEST_ARGS select the tests (-R FeedLink, -L operator,
# -E whole) or add options. At the end it prints how many runs failed each
# test, the most often failed first; every run's output is kept in
# BUILD_DIR/busy-suite/run-<n>.log. Exit status 1 when any test failed.
# A test that fails here depends on the machine's pace: a real clock where a
# fake one belongs, a fixed number of event-loop turns, a read that assumes
# its data arrived. Not run by CI.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
runs=5
cpus=0,1
busy=""
while getopts "b:n:c:k:" option; do
  case $option in
  b) build=$OPTARG ;;
  n) runs=$OPTARG ;;
  c) cpus=$OPTARG ;;
  k) busy=$OPTARG ;;
  *)
    sed -n '2,14s/^# \{0,1\}//p' "$0" >&2
    exit 2
    ;;
  esac
done
shift $((OPTIND - 1))
[[ ${1:-} == -- ]] && shift

if [[ ! -f $build/CTestTestfile.cmake ]]; then
  echo "busy-suite: $build holds no built tests; build them first (docs/developing.md, Test)" >&2
  exit 2
fi
# The cores of the list: "0,1", "2-5" and "0,4-6" alike.
cores=0
for part in ${cpus//,/ }; do
  if [[ $part == *-* ]]; then cores=$((cores + ${part#*-} - ${part%-*} + 1))
  else cores=$((cores + 1)); fi
done
busy=${busy:-$((2 * cores))}
jobs=${JOBS:-$cores}

spinners=()
stop_spinners() {
  local pid
  for pid in "${spinners[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${spinners[@]}"; do wait "$pid" 2>/dev/null || true; done
  spinners=()
}
trap stop_spinners EXIT
trap 'exit 130' INT TERM
for ((i = 0; i < busy; i++)); do
  taskset -c "$cpus" bash -c 'while :; do :; done' &
  spinners+=($!)
done

logs=$build/busy-suite
mkdir -p "$logs"
declare -A failed=()
echo "busy-suite: $runs runs on cores $cpus beside $busy busy processes, $jobs tests at once; load $(cut -d' ' -f1-3 /proc/loadavg)"
for ((run = 1; run <= runs; run++)); do
  log=$logs/run-$run.log
  start=$SECONDS
  QT_QPA_PLATFORM=offscreen taskset -c "$cpus" \
    ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 120 "$@" >"$log" 2>&1 || true
  # CTest's closing list, "  123 - Suite.Case (Failed)", less the number: a
  # timeout (the case ran out of its CTest time) counts apart from a failure.
  mapfile -t names < <(sed -n '/The following tests FAILED:/,$ s/^[[:space:]]*[0-9]\+ - \(.* (.*)\)$/\1/p' "$log")
  for name in "${names[@]}"; do failed[$name]=$((${failed[$name]:-0} + 1)); done
  summary=$(grep -m1 'tests passed' "$log" || echo "no summary (see $log)")
  echo "run $run: $summary, $((SECONDS - start)) s, load $(cut -d' ' -f1-3 /proc/loadavg)"
done

if ((${#failed[@]} == 0)); then
  echo "busy-suite: no test failed in $runs runs"
  exit 0
fi
echo "busy-suite: failed runs of $runs, per test:"
for name in "${!failed[@]}"; do printf '%5d  %s\n' "${failed[$name]}" "$name"; done | sort -k1,1nr -k2
exit 1
