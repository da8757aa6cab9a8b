# Shared set-up of the window tests: a scratch folder as HOME (so no
# .consoleFont) and runtime dir, no inherited Qt or run-mode settings, a trap
# that ends the program under test and the private Xvfb, and fail().
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

work=$(mktemp -d)
app_pid=""
failures=0
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export HOME="$work"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY NOCONSOLE
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# alive PID: whether the process runs (a zombie waiting to be reaped does not).
alive() { ps -o stat= -p "$1" 2>/dev/null | grep -qv '^Z'; }
