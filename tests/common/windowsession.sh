# Shared set-up of the window tests: a scratch folder as HOME (so no
# .consoleFont) and runtime dir, no inherited Qt or run-mode settings, a trap
# that ends the program under test, the processes given to end_at_exit and the
# private Xvfb, and fail(). Source it first, with the script's arguments in
# place: here is then the script's folder, and arguments takes them.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
set -euo pipefail

here=$(dirname "$(realpath "$0")")
session_arguments=("$@")
work=$(mktemp -d)
app_pid=""
failures=0
exit_pids=()
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  local pid
  for pid in "${exit_pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
# end_at_exit PID: ends that process, and waits for it, when the script exits.
end_at_exit() { exit_pids+=("$1"); }

# arguments NAME...: sets each NAME to the absolute path of the script's
# argument in its place; a missing one ends the script with its usage.
arguments() {
  local i=0 name
  for name in "$@"; do
    [ "$i" -lt "${#session_arguments[@]}" ] ||
      { echo "usage: $(basename "$0") ${*^^}" >&2; exit 2; }
    printf -v "$name" '%s' "$(realpath "${session_arguments[$i]}")"
    i=$((i + 1))
  done
}

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export HOME="$work"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY NOCONSOLE
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# finish WHAT: reports the checks and exits, with status 1 after a failure.
finish() {
  [ "$failures" = 0 ] && echo "$1: all checks passed"
  exit $((failures > 0))
}
# alive PID: whether the process runs (a zombie waiting to be reaped does not).
alive() { ps -o stat= -p "$1" 2>/dev/null | grep -qv '^Z'; }

# wait_for_shot TARGET EXPECTED COMMAND...: takes shots of window TARGET ("root"
# for the whole screen) into $work/shot.png until COMMAND prints EXPECTED;
# shot_value holds the last reading. Returns 1 after about 30 s.
wait_for_shot() {
  local target=$1 expected=$2
  shift 2
  shot_value=""
  for _ in $(seq 1 120); do
    import -window "$target" "$work/shot.png" 2>/dev/null && shot_value=$("$@")
    [ "$shot_value" = "$expected" ] && return 0
    sleep 0.25
  done
  return 1
}

# wait_for_change TARGET PNG: takes shots of window TARGET into $work/shot.png
# until one differs from PNG. Returns 1 after about 30 s.
wait_for_change() {
  local differ
  for _ in $(seq 1 120); do
    if import -window "$1" "$work/shot.png" 2>/dev/null; then
      differ=$(compare -metric AE "$2" "$work/shot.png" null: 2>&1 || true)
      [ "${differ%% *}" != 0 ] && return 0
    fi
    sleep 0.25
  done
  return 1
}

# wait_until SECONDS COMMAND...: polls COMMAND (every 0.1 s) until it succeeds;
# returns 1 once SECONDS of real time have passed, however slow each try is.
wait_until() {
  local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000))
  shift
  until "$@"; do
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# wait_for_exit SECONDS: sets status to app_pid's exit status, or "running".
wait_for_exit() {
  status=running
  wait_until "$1" not_alive "$app_pid" || return 0
  status=0
  wait "$app_pid" || status=$?
  app_pid=""
}
not_alive() { ! alive "$1"; }

# launch_window TITLE PROGRAM: runs PROGRAM from / with its output in
# $work/terminal.{out,err}, sets app_pid, and sets window to the first visible
# window titled TITLE (a regular expression). A program that dies before
# showing its window is started once more; returns 1 if none shows.
launch_window() {
  local attempt
  for attempt in 1 2; do
    (cd / && exec "$2" >"$work/terminal.out" 2>"$work/terminal.err") &
    app_pid=$!
    window=""
    for _ in $(seq 1 300); do
      window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
      [ -n "$window" ] && return 0
      alive "$app_pid" || break
      sleep 0.1
    done
    echo "note: launch $attempt of $2 showed no window; it wrote: $(tail -5 "$work/terminal.err")" >&2
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
  done
  return 1
}
