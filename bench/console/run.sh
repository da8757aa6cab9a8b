#!/usr/bin/env bash
# Floods the console window with 1,000,000 lines of 27 bytes under a private
# Xvfb and compares, in the same run, with three terminals each running
# `cat FILE`: xterm, alacritty (software GL) and sakura (a VTE terminal).
# Each runs RUNS times (default 5), taking turns; prints the median time
# until all of it is shown and the window is idle, the median peak memory,
# and how long RETURNs typed during the floods take to reach the program
# (the terminals run the same flood program for that, with NOCONSOLE set).
# Last, with the million lines kept, how long the console takes to show the
# top of the text after Ctrl+Home and the end again after Ctrl+End.
# The console's output limit is raised a little so that all the lines stay.
set -euo pipefail
cd "$(dirname "$0")/../.."
lines=${1:-1000000}
runs=${RUNS:-5}
build=${BUILD_DIR:-build}
cmake --build "$build" -j 6 --target console_flood >/dev/null
flood=$(realpath "$build/bench/console/console_flood")
source bench/console/session.sh
seq -f "flood line %07g abcdefg" 1 "$lines" > "$work/lines.txt"
bytes=$(stat -c %s "$work/lines.txt")
keep="$((lines + lines / 10 + 100)),128"
peers=(xterm alacritty sakura)
for peer in "${peers[@]}"; do
  command -v "$peer" >/dev/null || { echo "$peer is missing: run tools/install-deps.sh" >&2; exit 1; }
done
start_xvfb

elapsed() { awk -v a="$(now)" -v b="$1" 'BEGIN { print a - b }'; }

# press_returns PID LOG: RETURN every 50 ms while PID runs, each stamped in LOG when sent.
press_returns() {
  : > "$2"
  while kill -0 "$1" 2>/dev/null; do
    now >> "$2"
    xdotool key Return 2>/dev/null || true
    sleep 0.05
  done
}

# Console: every RETURN sends one line, so the n-th line to arrive is the n-th
# RETURN. RETURN after the closing prompt ends the program, so its exit marks
# all lines shown.
run_console() {
  local run=$1 start pid window
  start=$(now)
  CONSOLE_OUTPUT_LIMIT=$keep FLOOD_FILE="$work/lines.txt" LATENCY_FILE="$work/console.arrived$run" \
    /usr/bin/time -f "%M" -o "$work/console.mem$run" "$flood" >/dev/null 2>&1 &
  pid=$!
  # The user clicks into the window as soon as it shows.
  wait_console_window || true
  [ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null || true
  press_returns "$pid" "$work/console.sent$run"
  wait "$pid" || true
  elapsed "$start" >> "$work/console.times"
  cat "$work/console.mem$run" >> "$work/console.mems"
}

# peer_command PEER COMMAND...: sets cmd to the terminal PEER running COMMAND, ending when it ends.
peer_command() {
  local peer=$1
  shift
  case $peer in
    xterm) cmd=(xterm -e "$@") ;;
    alacritty) cmd=(env LIBGL_ALWAYS_SOFTWARE=1 alacritty -e "$@") ;;
    sakura) cmd=(sakura -x "$*") ;;
  esac
}

run_peer() {
  local peer=$1 run=$2 start
  start=$(now)
  peer_command "$peer" cat "$work/lines.txt"
  /usr/bin/time -f "%M" -o "$work/$peer.mem$run" "${cmd[@]}" >/dev/null 2>&1 || true
  elapsed "$start" >> "$work/$peer.times"
  cat "$work/$peer.mem$run" >> "$work/$peer.mems"
}

# The same keys into a terminal running the flood program: it logs when each line arrives.
peer_latency() {
  local peer=$1 run=$2 pid terminal_window
  peer_command "$peer" env NOCONSOLE=1 FLOOD_FILE="$work/lines.txt" LATENCY_FILE="$work/$peer.arrived$run" "$flood"
  "${cmd[@]}" >/dev/null 2>&1 &
  pid=$!
  terminal_window=
  for _ in $(seq 1 500); do
    terminal_window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
    [ -n "$terminal_window" ] && break
    sleep 0.01
  done
  [ -n "$terminal_window" ] && xdotool windowfocus "$terminal_window" 2>/dev/null || true
  press_returns "$pid" "$work/$peer.sent$run"
  wait "$pid" || true
}

for run in $(seq 1 "$runs"); do
  run_console "$run"
  for peer in "${peers[@]}"; do
    run_peer "$peer" "$run"
    peer_latency "$peer" "$run"
  done
done

# latency NAME: the RETURN delays of all runs of NAME.
latency() {
  for run in $(seq 1 "$runs"); do
    [ -s "$work/$1.arrived$run" ] &&
      awk 'NR == FNR { sent[NR] = $1; next } { print ($1 - sent[FNR]) * 1000 }' "$work/$1.sent$run" "$work/$1.arrived$run"
  done | sort -g | awk '{ d[NR] = $1 } END { if (NR) printf "%.1f / %.1f ms (%d)", d[int((NR + 1) / 2)], d[NR], NR; else printf "none arrived" }'
}

# Scrolling with a million lines kept: each paint logs its first and last lines.
CONSOLE_OUTPUT_LIMIT=$keep FLOOD_FILE="$work/lines.txt" CONSOLE_PAINT_LOG="$work/paints" "$flood" >/dev/null 2>&1 &
pid=$!
wait_console_window || true
xdotool windowfocus "$window" 2>/dev/null || true
# wait_paint FIELD PATTERN FROM: the time of the first paint logged after line FROM whose first (FIELD 2) or
# last (FIELD 3) line starts with PATTERN.
wait_paint() {
  local field=$1 pattern=$2 from=$3
  for _ in $(seq 1 2000); do
    hit=$(tail -n +"$((from + 1))" "$work/paints" | awk -F '\t' -v f="$field" -v p="$pattern" 'index($f, p) == 1 { print $1; exit }')
    [ -n "$hit" ] && { echo "$hit"; return 0; }
    sleep 0.005
  done
  return 1
}
touch "$work/paints"
until tail -1 "$work/paints" | grep -q "Program finished"; do sleep 0.05; done
# scroll_once KEY FIELD PATTERN FILE: presses KEY and adds to FILE how long until a paint shows PATTERN.
scroll_once() {
  local mark sent shown
  mark=$(wc -l < "$work/paints")
  sent=$(now)
  xdotool key "$1"
  if shown=$(wait_paint "$2" "$3" "$mark"); then
    awk -v a="$shown" -v b="$sent" 'BEGIN { print (a - b) * 1000 }' >> "$4"
  else
    echo "$1: no paint showed '$3'" >&2
  fi
}
for _ in $(seq 1 "$runs"); do
  scroll_once ctrl+Home 2 "flood line 0000001 " "$work/top.ms"
  scroll_once ctrl+End 3 "[Program finished" "$work/end.ms"
  sleep 0.2
done
xdotool key Return
wait "$pid" || true

printf '%d lines, %.1f MB, median of %d runs per side, all in one run\n' "$lines" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" "$runs"
printf '%-26s %14s %12s %16s %28s\n' "" "time to idle" "vs console" "peak memory" "RETURN median / max (count)"
console_s=$(median < "$work/console.times")
for name in console "${peers[@]}"; do
  case $name in
    console) label="console window" ;;
    xterm) label="xterm" ;;
    alacritty) label="alacritty (software GL)" ;;
    sakura) label="sakura (VTE)" ;;
  esac
  s=$(median < "$work/$name.times")
  mem=$(median < "$work/$name.mems")
  printf '%-26s %12.2f s %11.2fx %12.1f MiB %28s\n' "$label" "$s" "$(awk -v c="$console_s" -v p="$s" 'BEGIN { print p / c }')" \
    "$(awk -v m="$mem" 'BEGIN { print m / 1024 }')" "$(latency "$name")"
done
echo "(vs console: the peer's time over the console's; above 1 the console is faster)"
echo "console runs: $(tr '\n' ' ' < "$work/console.times")s"
touch "$work/top.ms" "$work/end.ms"
printf 'console, %d lines kept: Ctrl+Home shows the top after median %.1f ms (max %.1f), Ctrl+End the end after median %.1f ms (max %.1f)\n' \
  "$lines" "$(median < "$work/top.ms")" "$(sort -g "$work/top.ms" | tail -1)" "$(median < "$work/end.ms")" "$(sort -g "$work/end.ms" | tail -1)"
