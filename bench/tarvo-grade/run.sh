#!/usr/bin/env bash
# tarvo-grade on SUBMISSIONS (default 200) copies of a small console program x 5
# tests, with JOBS (default: the cores) and with 2 jobs, against tarvo-run alone
# on the same runs through xargs -P: runs per second and per job, tarvo-grade's
# peak memory, and its overhead as a share of the batch's wall time (goal: under 10%).
set -euo pipefail
submissions=${SUBMISSIONS:-200}
# shellcheck source=../tarvo-run/setup.sh
. "$(dirname "$0")/../tarvo-run/setup.sh"
bench_setup tarvo-grade-bench-deps tarvo_run_bench_greeter
grade=$(realpath "$build/tools/tarvo-grade/tarvo-grade")
greeter=$(bench_program tarvo_run_bench_greeter)

mkdir -p "$work/tests" "$work/subs"
names=(Ada Grace Alan Edsger Barbara)
for i in 0 1 2 3 4; do
  age=$((20 + i * 7))
  printf '%s\n%s\n' "${names[$i]}" "$age" >"$work/tests/t$i.in"
  printf 'Your name? Your age? Hello, %s! Next year you will be %s.\n' "${names[$i]}" $((age + 1)) >"$work/tests/t$i.out"
done
for i in $(seq -w 1 "$submissions"); do ln -s "$greeter" "$work/subs/student$i"; done
runs=$((submissions * 5))

# grade_once JOBS: wall seconds, and tarvo-grade's own peak RSS in KB from its figures.
grade_once() {
  rm -rf "$work/out"
  local start
  start=$(now)
  "$grade" --tests "$work/tests" --out "$work/out" --jobs "$1" "$work"/subs/* ||
    { echo "tarvo-grade failed or some runs did not pass" >&2; exit 1; }
  echo "$(seconds_since "$start") $(jq .figures.peak_rss_kb "$work/out/summary.json")"
}

# runs_alone JOBS: wall seconds of the same tarvo-run commands straight from xargs,
# their folders made beforehand.
runs_alone() {
  rm -rf "$work/alone"
  local s t
  for s in "$work"/subs/*; do
    for t in 0 1 2 3 4; do
      mkdir -p "$work/alone/${s##*/}/t$t"
      echo "--record $work/alone/${s##*/}/t$t --timeout 10 --input $work/tests/t$t.in -- $s"
    done
  done >"$work/commands"
  local start
  start=$(now)
  xargs -P "$1" -L 1 "$tarvo_run" <"$work/commands" >/dev/null 2>&1
  seconds_since "$start"
}

# The better of ROUNDS (default 3) rounds each, taken in turn, so that a busy moment spoils neither side.
rounds=${ROUNDS:-3}
for jobs in "${JOBS:-$(nproc)}" 2; do
  graded=999999 alone=999999 hwm=0
  for _ in $(seq "$rounds"); do
    read -r g m < <(grade_once "$jobs")
    a=$(runs_alone "$jobs")
    graded=$(awk -v x="$graded" -v y="$g" 'BEGIN { print (y < x) ? y : x }')
    alone=$(awk -v x="$alone" -v y="$a" 'BEGIN { print (y < x) ? y : x }')
    hwm=$((m > hwm ? m : hwm))
  done
  passed=$(grep -c ',pass,' "$work/out/summary.csv")
  awk -v n="$runs" -v j="$jobs" -v g="$graded" -v a="$alone" -v m="$hwm" -v p="$passed" 'BEGIN {
    printf "%d runs on %d jobs: tarvo-grade %.2f s (%.1f runs/s, %.2f per job, %d passed, peak RSS %d KB);", n, j, g, n / g, n / g / j, p, m
    printf " tarvo-run alone %.2f s (%.1f runs/s); overhead %.1f%% of the wall time (goal: under 10%%)\n", a, n / a, 100 * (g - a) / g
  }'
done
