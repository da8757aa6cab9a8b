#!/usr/bin/env bash
# Floods the console window with 1,000,000 lines of 28 bytes under a private
# Xvfb and compares with `xterm -e cat FILE` on the same lines. Prints the time
# until all of it is in the window, peak memory, and how long keys typed
# during the flood take to arrive.
set -euo pipefail
cd "$(dirname "$0")/../.."
lines=${1:-1000000}
build=${BUILD_DIR:-build}
cmake --build "$build" -j 8 --target console_flood >/dev/null
flood=$(realpath "$build/bench/console/console_flood")
source tests/console/xvfb.sh
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY NOCONSOLE
seq -f "flood line %07g abcdefg" 1 "$lines" > "$work/lines.txt"
bytes=$(stat -c %s "$work/lines.txt")
start_xvfb

now() { date +%s.%N; }

# Console: a key and RETURN every 50 ms, each stamped when sent. RETURN after
# the closing prompt ends the program, so its exit marks all lines shown.
: > "$work/sent"
start=$(now)
FLOOD_FILE="$work/lines.txt" LATENCY_FILE="$work/arrived" \
  /usr/bin/time -f "%M" -o "$work/console.mem" "$flood" >/dev/null 2>&1 &
pid=$!
# The user clicks into the window as soon as it shows.
for _ in $(seq 1 500); do
  window=$(xdotool search --onlyvisible --name "^Console Window$" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.01
done
[ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null || true
i=0
while kill -0 "$pid" 2>/dev/null; do
  i=$((i + 1))
  echo "$(now) k$i" >> "$work/sent"
  xdotool type "k$i" 2>/dev/null; xdotool key Return 2>/dev/null || true
  sleep 0.05
done
wait "$pid" || true
console_s=$(awk -v a="$(now)" -v b="$start" 'BEGIN { print a - b }')

start=$(now)
/usr/bin/time -f "%M" -o "$work/xterm.mem" xterm -e cat "$work/lines.txt" 2>/dev/null
xterm_s=$(awk -v a="$(now)" -v b="$start" 'BEGIN { print a - b }')

latency=$(awk 'NR == FNR { sent[$2] = $1; next } ($2 in sent) { d = ($1 - sent[$2]) * 1000; n++; s += d; if (d > m) m = d } END { if (n) printf "%d keys during the run: mean %.1f ms, max %.1f ms", n, s / n, m; else printf "no keys arrived" }' "$work/sent" "$work/arrived" 2>/dev/null || echo "no keys arrived")
awk -v lines="$lines" -v bytes="$bytes" -v cs="$console_s" -v xs="$xterm_s" -v cm="$(cat "$work/console.mem")" -v xm="$(cat "$work/xterm.mem")" -v lat="$latency" 'BEGIN {
  printf "%d lines, %.1f MB\n", lines, bytes / 1e6
  printf "console window: %6.2f s  peak RSS %7.1f MiB\n", cs, cm / 1024
  printf "xterm -e cat:   %6.2f s  peak RSS %7.1f MiB\n", xs, xm / 1024
  printf "console / xterm speed ratio: %.2fx\n", xs / cs
  printf "typed keys: %s\n", lat
}'
