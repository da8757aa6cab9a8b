#!/usr/bin/env bash
# An endless print loop in the console window for SECONDS (default 60) under a
# private Xvfb, against `xterm -e yes` for as long. Prints both peak RSS and
# their ratio, how long RETURNs typed during the loop take to reach the
# program, and how long Ctrl+Q at the end takes to end it. WIDTH sets the
# length of the lines (default 30 characters).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
build=${BUILD_DIR:-build}
cmake --build "$build" -j 8 --target console_flood >/dev/null
flood=$(realpath "$build/bench/console/console_flood")
source bench/console/session.sh
start_xvfb

FLOOD_ENDLESS=1 FLOOD_WIDTH=${WIDTH:-30} LATENCY_FILE="$work/arrived" /usr/bin/time -f "%M" -o "$work/console.mem" "$flood" >/dev/null 2>&1 &
pid=$!
wait_console_window || true
[ -n "$window" ] || { echo "no console window" >&2; exit 1; }
xdotool windowfocus "$window" 2>/dev/null || true
end=$(awk -v s="$(now)" -v d="$seconds" 'BEGIN { printf "%.3f", s + d }')
: > "$work/sent"
while awk -v e="$end" -v n="$(now)" 'BEGIN { exit !(n < e) }'; do
  now >> "$work/sent"
  xdotool key Return 2>/dev/null || true
  sleep 0.5
done
rss_kib=$(awk '/VmRSS/ { print $2 }' "/proc/$(pgrep -P "$pid" -n || echo "$pid")/status" 2>/dev/null || echo 0)
quit_start=$(now)
xdotool key ctrl+q
while kill -0 "$pid" 2>/dev/null && awk -v s="$quit_start" -v n="$(now)" 'BEGIN { exit !(n - s < 30) }'; do sleep 0.002; done
quit_ms=$(awk -v s="$quit_start" -v n="$(now)" 'BEGIN { printf "%.0f", (n - s) * 1000 }')
wait "$pid" || true

/usr/bin/time -f "%M" -o "$work/xterm.mem" timeout "$seconds" xterm -e yes "endless line 000000000 abcdefg" 2>/dev/null || true

latency=$(awk 'NR == FNR { sent[NR] = $1; next } { print ($1 - sent[FNR]) * 1000 }' "$work/sent" "$work/arrived" |
  sort -g | awk '{ d[NR] = $1; s += $1 } END { if (NR) printf "%d of them arrived: median %.1f ms, max %.1f ms", NR, d[int((NR + 1) / 2)], d[NR]; else printf "none arrived" }')
awk -v width="${WIDTH:-30}" -v secs="$seconds" -v cm="$(tail -1 "$work/console.mem")" -v xm="$(tail -1 "$work/xterm.mem" 2>/dev/null || echo 0)" \
  -v sent="$(wc -l < "$work/sent")" -v lat="$latency" -v quit="$quit_ms" -v rss="$rss_kib" 'BEGIN {
  printf "endless print loop, lines of %d characters, %d s per side\n", width, secs
  printf "console window: peak RSS %7.1f MiB (%.1f MiB just before Ctrl+Q)\n", cm / 1024, rss / 1024
  printf "xterm -e yes:   peak RSS %7.1f MiB\n", xm / 1024
  printf "console / xterm peak RSS ratio: %.2fx\n", (xm > 0 ? cm / xm : 0)
  printf "RETURN during the loop: %d sent, %s\n", sent, lat
  printf "Ctrl+Q after the loop: process gone after %d ms\n", quit
}'
