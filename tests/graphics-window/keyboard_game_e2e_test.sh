#!/usr/bin/env bash
# The keyboard game under a private X server: a held arrow key moves the
# player while the timer runs, Escape ends the game; in a second run the
# window manager's close ends it.
set -euo pipefail
program=$(realpath "$1")
wm_delete=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
source "$here/../common/windowsession.sh"

blue_columns() {  # blue_columns Y: the x of every blue pixel of screen row Y
  import -window root "$work/shot.png" 2>/dev/null
  convert "$work/shot.png" -crop "400x1+0+$1" +repage txt:- | grep -i "#0000FF" | sed 's/^\([0-9]*\),.*/\1/' || true
}

ends_within() {  # ends_within SECONDS WHAT: the program ends, with status 0
  for _ in $(seq 1 $(($1 * 10))); do
    alive "$app_pid" || break
    sleep 0.1
  done
  if alive "$app_pid"; then
    fail "$2: the game still runs"
    return
  fi
  local status=0
  wait "$app_pid" || status=$?
  [ "$status" = 0 ] || fail "$2: exit status $status"
  app_pid=""
}

start_xvfb
launch_window "^Coin Catcher$" "$program" || true
[ -n "$window" ] || { fail "no window titled Coin Catcher"; exit "$failures"; }
xdotool windowfocus --sync "$window"
# The player starts at x 190..209, y 140..159 of the content, which starts at screen (0, 60).
start=""
for _ in $(seq 1 50); do
  start=$(blue_columns 210 | head -1)
  [ "$start" = 190 ] && break
  sleep 0.1
done
[ "$start" = 190 ] || fail "player not at its start: first blue column '$start'"
xdotool keydown Right
sleep 1
xdotool keyup Right
sleep 0.2
moved=$(blue_columns 210 | head -1)
[ -n "$moved" ] && [ "$moved" -ge 230 ] || fail "player did not move right: first blue column '$moved'"
cp "$work/shot.png" "$work/moved.png"
xdotool key Escape
ends_within 5 "Escape"

launch_window "^Coin Catcher$" "$program" || true
[ -n "$window" ] || { fail "no window in the second run"; exit "$failures"; }
sleep 0.5
"$wm_delete" "$window"
ends_within 5 "closing the window"

[ -n "${TARVO_KEEP_SHOTS:-}" ] && cp "$work/moved.png" "$TARVO_KEEP_SHOTS/"
[ "$failures" = 0 ] && echo "keyboard game: all checks passed"
exit "$failures"
