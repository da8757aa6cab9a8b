#!/usr/bin/env bash
# A graphics program under a private X server: the window's place, title and
# pixels, a click answered with xdotool, three timer ticks, and the console
# window moved below the graphics window.
source "$(dirname "$(realpath "$0")")/../common/windowsession.sh"
arguments program

pixel() {  # pixel X Y: the colour of a screen pixel in the last shot, as RRGGBB
  convert "$work/shot.png" -format "%[hex:p{$1,$2}]" info: | cut -c1-6
}

wait_for_pixel() {  # wait_for_pixel X Y RRGGBB WHAT: polls screen shots
  wait_for_shot root "$3" pixel "$1" "$2" || { fail "$4: pixel ($1, $2) is $shot_value, expected $3"; return 1; }
}

start_xvfb
launch_window "^Tarvo Shapes$" "$program" || true
[ -n "$window" ] || { fail "no window titled Tarvo Shapes"; exit "$failures"; }

# The content area starts at (0, 60): window pixel (x, y) is screen (x, y + 60).
wait_for_pixel 30 90 0000FF "blue square before the click"
[ "$(pixel 130 100)" = FF0000 ] || fail "red oval: $(pixel 130 100)"
[ "$(pixel 180 70)" = 000000 ] || fail "rectangle outline: $(pixel 180 70)"
[ "$(pixel 5 65)" = FFFFFF ] || fail "background: $(pixel 5 65)"
[ "$(pixel 270 90)" = FFFFFF ] || fail "green square drawn before the click"
cp "$work/shot.png" "$work/before-click.png"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "0,60,400,200" ] || fail "graphics window at $X,$Y size ${WIDTH}x$HEIGHT"

console=$(xdotool search --onlyvisible --name "^Console Window$" | head -1)
eval "$(xdotool getwindowgeometry --shell "$console")"
# 48 + height + 20 below the screen's top, 250 high, as wide as the graphics window.
[ "$Y,$HEIGHT,$WIDTH" = "268,250,400" ] || fail "console window at y $Y size ${WIDTH}x$HEIGHT"

xdotool mousemove 300 150 click 1
wait_for_pixel 270 90 00FF00 "green square after the click"
wait_for_pixel 340 90 FF00FF "magenta square after three ticks"

[ -s "$work/terminal.err" ] && fail "terminal errors: $(cat "$work/terminal.err")"
[ -n "${TARVO_KEEP_SHOTS:-}" ] && cp "$work/before-click.png" "$work/shot.png" "$TARVO_KEEP_SHOTS/"
finish "graphics window"
