#!/usr/bin/env bash
# What showing a failure's places costs, side by side in one run:
# 1. 200,000 catchable library errors (stringToInteger("x") in a try, in the
#    run where errors are catchable: no display, so the console run falls
#    back to the terminal) against a plain C++ program throwing and catching
#    the same message 200,000 times: whole runs and the loops alone, and the ratio.
# 2. Start-up of a program that never fails against the same body in a plain
#    C++ program: the median of RUNS runs each.
# 3. A failure's places in a program of more than 10 MB failing 3,000 calls
#    deep: the failing run against the same run that does not fail.
#   bash bench/failures/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
runs=${RUNS:-21}
cmake --build "$build" -j 6 --target failures_bench_catchable failures_bench_plain_throws failures_bench_never_fails \
  failures_bench_never_fails_plain failures_bench_big >/dev/null
bin=$(realpath "$build/bench/failures")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY NOCONSOLE QT_QPA_PLATFORM

now() { date +%s%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# wall_ms COMMAND...: the median wall time of RUNS runs, in milliseconds.
wall_ms() {
  for _ in $(seq 1 "$runs"); do
    local start
    start=$(now)
    "$@" >/dev/null 2>&1 || true
    echo $((($(now) - start) / 1000)) | awk '{ printf "%.2f\n", $1 / 1000 }'
  done | median
}
loop_ms() {  # loop_ms FIELD COMMAND...: the median of a loop time the program prints (2 wall, 5 cpu) in 9 runs
  local field=$1
  shift
  for _ in $(seq 1 9); do "$@" 2>&1 >/dev/null | awk -v f="$field" '/^loop/ { print $f }'; done | median
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

tarvo_run=$(runs=5 wall_ms "$bin/failures_bench_catchable")
plain_run=$(runs=5 wall_ms "$bin/failures_bench_plain_throws")
tarvo_loop=$(loop_ms 2 "$bin/failures_bench_catchable")
plain_loop=$(loop_ms 2 "$bin/failures_bench_plain_throws")
tarvo_cpu=$(loop_ms 5 "$bin/failures_bench_catchable")
plain_cpu=$(loop_ms 5 "$bin/failures_bench_plain_throws")
echo "200,000 catchable errors: whole runs Tarvo ${tarvo_run} ms, plain C++ ${plain_run} ms, ratio $(ratio "$tarvo_run" "$plain_run")x;" \
  "loops alone ${tarvo_loop} ms against ${plain_loop} ms, ratio $(ratio "$tarvo_loop" "$plain_loop")x;" \
  "loops' CPU time ${tarvo_cpu} ms against ${plain_cpu} ms, ratio $(ratio "$tarvo_cpu" "$plain_cpu")x (goal: at most 2.5x)"

export NOCONSOLE=1
tarvo_start=$(wall_ms "$bin/failures_bench_never_fails")
plain_start=$(wall_ms "$bin/failures_bench_never_fails_plain")
echo "start-up of a program that never fails: Tarvo ${tarvo_start} ms, plain C++ ${plain_start} ms (median of $runs)"

size_mb=$(stat -c %s "$bin/failures_bench_big" | awk '{ printf "%.1f", $1 / 1048576 }')
failing=$(FAIL=1 runs=5 wall_ms "$bin/failures_bench_big")
passing=$(runs=5 wall_ms "$bin/failures_bench_big")
FAIL=1 "$bin/failures_bench_big" >/dev/null 2>"$work/places" || true
grep -q "^  in step0(int) at " "$work/places" || { echo "the big program showed no places:" >&2; cat "$work/places" >&2; exit 1; }
echo "places of a failure 3,000 calls deep in a ${size_mb} MB program: failing run ${failing} ms, the same run" \
  "not failing ${passing} ms, places $(awk -v a="$failing" -v b="$passing" 'BEGIN { printf "%.0f", a - b }') ms (goal: under 300 ms)"
