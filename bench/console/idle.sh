#!/usr/bin/env bash
# Time until the console window is idle for two outputs of one very long line,
# a 2 MB line without blanks and quillet printing a value nested 10^6 deep, and
# for 10,000 lines written to std::cerr one by one.
# The program returns at once, so the time from launch until RETURN (sent every
# 50 ms) ends it after the closing prompt is the time the window needed for
# the text. Each is run RUNS times (default 3) against xterm showing the same
# output; prints the medians, the ratio, and the program's own time without a
# window for reference. Last, how long Ctrl+Q takes to end the program while
# it writes one 200 MB line.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${RUNS:-3}
build=${BUILD_DIR:-build}
cmake --build "$build" -j 8 --target console_flood quillet >/dev/null
flood=$(realpath "$build/bench/console/console_flood")
source bench/console/session.sh
awk 'BEGIN { s = "xxxxxxxxxxxxxxxxxxxx"; while (length(s) < 2000000) s = s s; print substr(s, 1, 2000000) }' > "$work/line.txt"
mkdir "$work/deep"
cp "$build/app/quillet" "$work/deep/"
awk 'BEGIN { n = 1000000; a = "["; b = "]"; while (length(a) < n) { a = a a; b = b b }; print substr(a, 1, n) substr(b, 1, n) }' \
  > "$work/deep/quillet-data.txt"
start_xvfb


console_run() {  # console_run COMMAND...: seconds until RETURN after the closing prompt ends it
  local start pid window
  start=$(now)
  "$@" >/dev/null 2>&1 &
  pid=$!
  wait_console_window || true
  [ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null; do
    xdotool key Return 2>/dev/null || true
    sleep 0.05
  done
  wait "$pid" || true
  awk -v a="$(now)" -v b="$start" 'BEGIN { print a - b }'
}

xterm_run() {  # xterm_run COMMAND...: seconds until xterm has shown it all and ends
  local start
  start=$(now)
  xterm -e "$@" 2>/dev/null
  awk -v a="$(now)" -v b="$start" 'BEGIN { print a - b }'
}

alone_run() {  # alone_run COMMAND...: seconds for the program itself, terminal run, output to /dev/null
  local start
  start=$(now)
  NOCONSOLE=1 "$@" >/dev/null 2>&1
  awk -v a="$(now)" -v b="$start" 'BEGIN { print a - b }'
}

for run in $(seq 1 "$runs"); do
  FLOOD_FILE="$work/line.txt" alone_run "$flood" >> "$work/line.alone"
  (cd "$work/deep" && alone_run ./quillet) >> "$work/deep.alone"
  FLOOD_ERRORS=10000 alone_run "$flood" >> "$work/errors.alone"
  FLOOD_FILE="$work/line.txt" console_run "$flood" >> "$work/line.console"
  xterm_run cat "$work/line.txt" >> "$work/line.xterm"
  (cd "$work/deep" && console_run ./quillet) >> "$work/deep.console"
  (cd "$work/deep" && xterm_run env NOCONSOLE=1 ./quillet) >> "$work/deep.xterm"
  FLOOD_ERRORS=10000 console_run "$flood" >> "$work/errors.console"
  xterm_run env FLOOD_ERRORS=10000 NOCONSOLE=1 "$flood" >> "$work/errors.xterm"
done

# Ctrl+Q 2 s into writing a 200 MB line (the window is still taking it in).
head -c 200000000 /dev/zero | tr '\0' 'y' > "$work/huge.txt"
echo >> "$work/huge.txt"
for run in $(seq 1 "$runs"); do
  FLOOD_FILE="$work/huge.txt" "$flood" >/dev/null 2>&1 &
  pid=$!
  wait_console_window || true
  xdotool windowfocus "$window" 2>/dev/null || true
  sleep 2
  start=$(now)
  xdotool key ctrl+q
  while kill -0 "$pid" 2>/dev/null; do sleep 0.002; done
  awk -v a="$(now)" -v b="$start" 'BEGIN { print (a - b) * 1000 }' >> "$work/quit.ms"
  wait "$pid" || true
done
rm -f "$work/huge.txt"

for case in line deep errors; do
  case $case in
    line) name="2 MB line without blanks" ;;
    deep) name="quillet, value nested 10^6 deep" ;;
    errors) name="10,000 std::cerr lines" ;;
  esac
  awk -v name="$name" -v runs="$runs" -v c="$(median < "$work/$case.console")" -v x="$(median < "$work/$case.xterm")" \
    -v call="$(tr '\n' ' ' < "$work/$case.console")" -v a="$(median < "$work/$case.alone")" 'BEGIN {
    printf "%s (median of %d): console window %.2f s (runs: %s), xterm %.2f s, console / xterm time ratio %.2fx; the program alone, output to /dev/null: %.2f s\n", name, runs, c, call, x, c / x, a
  }'
done
echo "Ctrl+Q while a 200 MB line is being shown: process gone after $(median < "$work/quit.ms" | xargs printf '%.0f') ms (median of $runs; runs: $(xargs printf '%.0f ' < "$work/quit.ms")ms)"
