#!/usr/bin/env bash
# Two figures for tarvo-run with programs that fight back.
# 1. Typed input: LINES (default 100,000) numbers typed one a read into a
#    program that sums them, against the same program in the terminal run
#    (NOCONSOLE, the file piped in): lines per second, start-up taken off.
# 2. Hostile runs with --timeout 1 (a program in tarvo-run's process group, an
#    endless print loop, a flood of the report channel, a fork loop): the wall
#    time each takes past its timeout, against coreutils timeout(1) with the
#    same 2 s grace on the same programs in the terminal run.
set -euo pipefail
lines=${LINES:-100000}
# shellcheck source=setup.sh
. "$(dirname "$0")/setup.sh"
bench_setup tarvo_run_bench_sum tarvo_run_bench_hostile
sum=$(bench_program tarvo_run_bench_sum)
hostile=$(bench_program tarvo_run_bench_hostile)
export HOSTILE_PIDS="$work/pids"

seq 1 "$lines" >"$work/numbers.txt"
: >"$work/none.txt"
start=$(now)
"$tarvo_run" --timeout 600 --input "$work/none.txt" --record "$work/empty" -- "$sum" 2>/dev/null
startup=$(seconds_since "$start")
start=$(now)
"$tarvo_run" --timeout 600 --input "$work/numbers.txt" --record "$work/typed" -- "$sum" 2>/dev/null
typed=$(seconds_since "$start")
grep -q "^$lines numbers" "$work/typed/transcript.txt" || echo "note: the sum program did not read every line" >&2
start=$(now)
NOCONSOLE=1 "$sum" <"$work/numbers.txt" >/dev/null
terminal=$(seconds_since "$start")
echo "typed input, $lines lines: tarvo-run $(awk -v n="$lines" -v t="$typed" -v s="$startup" \
  'BEGIN { printf "%.0f", n / (t - s) }') lines/s (${typed} s, ${startup} s of it start-up);" \
  "terminal run $(awk -v n="$lines" -v t="$terminal" 'BEGIN { printf "%.0f", n / t }') lines/s (goal: tarvo-run at least 20000)"

past_timeout() { awk -v t="$(seconds_since "$1")" 'BEGIN { printf "%.2f", t - 1 }'; }
# The fork loop runs only under tarvo-run, within --processes.
for how in grouphop print flood forkloop; do
  echo "$how" >"$work/$how.txt"
  start=$(now)
  "$tarvo_run" --timeout 1 --processes 50 --input "$work/$how.txt" --record "$work/$how" -- "$hostile" >/dev/null 2>&1 || true
  line="$how, --timeout 1: tarvo-run returns $(past_timeout "$start") s past the timeout ($(jq -r .outcome "$work/$how/result.json"))"
  if [ "$how" = forkloop ]; then
    line="$line, ended by the limit on $(jq -r .limit "$work/$how/result.json")"
  else
    : >"$HOSTILE_PIDS"
    start=$(now)
    NOCONSOLE=1 timeout -k 2 1 "$hostile" <"$work/$how.txt" >/dev/null 2>&1 || true
    line="$line, timeout(1) $(past_timeout "$start") s"
    # What the program left behind, by the pids it wrote.
    while read -r pid; do kill -KILL "$pid" 2>/dev/null || true; done <"$HOSTILE_PIDS"
  fi
  echo "$line (goal: tarvo-run under 2.5 s past)"
done
