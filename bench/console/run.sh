#!/usr/bin/env bash
# Floods the console window with 1,000,000 lines of 27 bytes under a private
# Xvfb and compares with `xterm -e cat FILE` on the same lines. Each side runs
# RUNS times (default 3), alternating; prints the median time until all of it
# is in the window, the median peak memory, and how long keys typed during
# the floods take to arrive (all runs pooled).
set -euo pipefail
cd "$(dirname "$0")/../.."
lines=${1:-1000000}
runs=${RUNS:-3}
build=${BUILD_DIR:-build}
cmake --build "$build" -j 8 --target console_flood >/dev/null
flood=$(realpath "$build/bench/console/console_flood")
source bench/console/session.sh
seq -f "flood line %07g abcdefg" 1 "$lines" > "$work/lines.txt"
bytes=$(stat -c %s "$work/lines.txt")
start_xvfb

elapsed() { awk -v a="$(now)" -v b="$1" 'BEGIN { print a - b }'; }

# Console: RETURN every 50 ms, each stamped when sent. Typed characters would be
# committed by the next output and never sent, but every RETURN sends one line,
# so the n-th line to arrive is the n-th RETURN. RETURN after the closing
# prompt ends the program, so its exit marks all lines shown.
run_console() {
  local run=$1 start pid window
  : > "$work/sent$run"
  start=$(now)
  FLOOD_FILE="$work/lines.txt" LATENCY_FILE="$work/arrived$run" \
    /usr/bin/time -f "%M" -o "$work/console.mem$run" "$flood" >/dev/null 2>&1 &
  pid=$!
  # The user clicks into the window as soon as it shows.
  wait_console_window || true
  [ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null; do
    now >> "$work/sent$run"
    xdotool key Return 2>/dev/null || true
    sleep 0.05
  done
  wait "$pid" || true
  elapsed "$start" >> "$work/console.times"
  cat "$work/console.mem$run" >> "$work/console.mems"
}

run_xterm() {
  local run=$1 start
  start=$(now)
  /usr/bin/time -f "%M" -o "$work/xterm.mem$run" xterm -e cat "$work/lines.txt" 2>/dev/null
  elapsed "$start" >> "$work/xterm.times"
  cat "$work/xterm.mem$run" >> "$work/xterm.mems"
}

for run in $(seq 1 "$runs"); do
  run_console "$run"
  run_xterm "$run"
done

latency=$(for run in $(seq 1 "$runs"); do
  [ -f "$work/arrived$run" ] && awk 'NR == FNR { sent[NR] = $1; next } { print ($1 - sent[FNR]) * 1000 }' "$work/sent$run" "$work/arrived$run"
done | sort -g | awk '{ d[NR] = $1; s += $1 } END { if (NR) printf "%d RETURNs during the runs: mean %.1f ms, median %.1f ms, max %.1f ms", NR, s / NR, d[int((NR + 1) / 2)], d[NR]; else printf "no keys arrived" }')
console_s=$(median < "$work/console.times")
xterm_s=$(median < "$work/xterm.times")
awk -v lines="$lines" -v bytes="$bytes" -v runs="$runs" -v cs="$console_s" -v xs="$xterm_s" \
  -v cm="$(median < "$work/console.mems")" -v xm="$(median < "$work/xterm.mems")" \
  -v call="$(tr '\n' ' ' < "$work/console.times")" -v xall="$(tr '\n' ' ' < "$work/xterm.times")" -v lat="$latency" 'BEGIN {
  printf "%d lines, %.1f MB, median of %d runs per side\n", lines, bytes / 1e6, runs
  printf "console window: %6.2f s  peak RSS %7.1f MiB   (runs: %s)\n", cs, cm / 1024, call
  printf "xterm -e cat:   %6.2f s  peak RSS %7.1f MiB   (runs: %s)\n", xs, xm / 1024, xall
  printf "console / xterm speed ratio: %.2fx\n", xs / cs
  printf "typed keys: %s\n", lat
}'
