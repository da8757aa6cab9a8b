#!/usr/bin/env bash
# The keyboard game under a private X server: a held arrow key moves the
# player while the timer runs, Escape ends the game; in a second run the
# window manager's close ends it. Every wait polls for what it waits for.
source "$(dirname "$(realpath "$0")")/../common/windowsession.sh"
arguments program wm_delete

first_blue_column() {  # first_blue_column Y: the x of the first blue pixel of row Y of $work/shot.png
  convert "$work/shot.png" -crop "400x1+0+$1" +repage txt:- | grep -i "#0000FF" | sed 's/^\([0-9]*\),.*/\1/' | head -1 || true
}

ends_within() {  # ends_within SECONDS WHAT: the program ends, with status 0
  wait_for_exit "$1"
  [ "$status" = 0 ] || fail "$2: exit status $status"
}

start_xvfb
launch_window "^Coin Catcher$" "$program" || true
[ -n "$window" ] || { fail "no window titled Coin Catcher"; exit "$failures"; }
xdotool windowfocus --sync "$window"
# The player starts at x 190..209, y 140..159 of the content, which starts at screen (0, 60).
wait_for_shot root 190 first_blue_column 210 || fail "player not at its start: first blue column '$shot_value'"
# Held down, the key moves the player on every tick until it is let go.
xdotool keydown Right
moved=""
for _ in $(seq 1 120); do
  import -window root "$work/shot.png" 2>/dev/null && moved=$(first_blue_column 210)
  [ -n "$moved" ] && [ "$moved" -ge 230 ] && break
  sleep 0.25
done
xdotool keyup Right
[ -n "$moved" ] && [ "$moved" -ge 230 ] || fail "player did not move right: first blue column '$moved'"
cp "$work/shot.png" "$work/moved.png"
xdotool key Escape
ends_within 30 "Escape"

launch_window "^Coin Catcher$" "$program" || true
[ -n "$window" ] || { fail "no window in the second run"; exit "$failures"; }
wait_for_shot root 190 first_blue_column 210 || fail "second run: player not drawn: first blue column '$shot_value'"
"$wm_delete" "$window"
ends_within 30 "closing the window"

[ -n "${TARVO_KEEP_SHOTS:-}" ] && cp "$work/moved.png" "$TARVO_KEEP_SHOTS/"
finish "keyboard game"
