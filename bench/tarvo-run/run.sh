#!/usr/bin/env bash
# Two figures for tarvo-run.
# 1. A 1,000-frame pause(20) animation recorded with --virtual-clock against
#    the same recording on the real clock (20 s of pauses): times and ratio.
# 2. RUNS (default 200) recorded runs of a small console program through
#    xargs -P $(nproc) against the same runs in the terminal (NOCONSOLE, piped
#    input): runs per second, peak RSS per run (median), and the ratio.
set -euo pipefail
runs=${RUNS:-200}
# shellcheck source=setup.sh
. "$(dirname "$0")/setup.sh"
bench_setup tarvo_run_bench_animation tarvo_run_bench_greeter
animation=$(bench_program tarvo_run_bench_animation)
greeter=$(bench_program tarvo_run_bench_greeter)
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

start=$(now)
"$tarvo_run" --virtual-clock --timeout 60 --record "$work/virtual" -- "$animation" 2>/dev/null
virtual=$(seconds_since "$start")
start=$(now)
"$tarvo_run" --timeout 60 --record "$work/real" -- "$animation" 2>/dev/null
real=$(seconds_since "$start")
cmp -s "$work/virtual/window.png" "$work/real/window.png" || echo "note: the last frames differ" >&2
echo "animation, 1000 x pause(20): virtual clock ${virtual} s, real clock ${real} s," \
  "ratio $(awk -v a="$real" -v b="$virtual" 'BEGIN { printf "%.1f", a / b }')x (goal: virtual under 2 s)"

printf 'Ada Lovelace\n36\n' >"$work/input.txt"
jobs=$(nproc)
export tarvo_run greeter work
start=$(now)
seq 1 "$runs" | xargs -P "$jobs" -I{} sh -c \
  '/usr/bin/time -f %M -o "$work/rss.{}" "$tarvo_run" --input "$work/input.txt" --record "$work/run{}" -- "$greeter" 2>/dev/null'
headless=$(seconds_since "$start")
grep -l '"status": 0' "$work"/run*/result.json | wc -l >"$work/ok"
start=$(now)
seq 1 "$runs" | xargs -P "$jobs" -I{} sh -c \
  'NOCONSOLE=1 /usr/bin/time -f %M -o "$work/trss.{}" "$greeter" <"$work/input.txt" >"$work/t{}.out"'
terminal=$(seconds_since "$start")
rate() { awk -v n="$runs" -v t="$1" 'BEGIN { printf "%.1f", n / t }'; }
echo "$runs console runs on $jobs jobs: tarvo-run $(rate "$headless") runs/s ($(cat "$work/ok") recorded with status 0)," \
  "peak RSS $(cat "$work"/rss.* | median) KB per run; terminal run $(rate "$terminal") runs/s," \
  "peak RSS $(cat "$work"/trss.* | median) KB; time ratio $(awk -v a="$headless" -v b="$terminal" 'BEGIN { printf "%.1f", a / b }')x"
