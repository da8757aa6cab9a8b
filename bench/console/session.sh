# Shared set-up of the console benchmarks: a scratch folder as HOME with its
# runtime dir, no inherited Qt or run-mode settings, a private Xvfb ended on
# exit, and the helpers below. Source it after cd to the top of the tree.
source tests/common/xvfb.sh
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY NOCONSOLE CONSOLE_OUTPUT_LIMIT

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# wait_console_window: sets window to the console window once it shows (about 5 s at most).
wait_console_window() {
  window=
  for _ in $(seq 1 500); do
    window=$(xdotool search --onlyvisible --name "^Console Window$" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && return 0
    sleep 0.01
  done
  return 1
}
