#!/usr/bin/env bash
# Keyboard and mouse in a real X session, driven with xdotool: arrow keys, a
# letter, Shift+letter, a held key, a drag that leaves the window, the right
# button. Then the window manager's close: the program receives
# WINDOW_CLOSED and ends with status 0.
source "$(dirname "$(realpath "$0")")/../common/windowsession.sh"
arguments program wm_delete
source "$here/desktoplog.sh"

start_xvfb
launch_window "^Input Log$" "$program" || true
[ -n "$window" ] || { fail "no window titled Input Log"; exit "$failures"; }
expect_line '^ready$' "start"
xdotool windowfocus --sync "$window"

xdotool key Left Up
expect_line "^GKeyEvent:KEY_PRESSED\('\\\\0'\) modifiers 0 key 264" "left arrow pressed"
expect_line "^GKeyEvent:KEY_RELEASED\('\\\\0'\) modifiers 0 key 262" "up arrow released"
xdotool key a
expect_line "^GKeyEvent:KEY_TYPED\('a'\) modifiers 0 key 97" "letter typed"
expect_line "^GKeyEvent:KEY_RELEASED\('a'\) modifiers 0 key 97" "letter released"
xdotool key shift+b
expect_line "^GKeyEvent:KEY_PRESSED\('B'\) modifiers 1 key 66" "Shift+b pressed"
expect_line "^GKeyEvent:KEY_TYPED\('B'\) modifiers 1 key 66" "Shift+b typed"

# Held down: the server's auto-repeat gives several presses, then one release.
xdotool keydown Right
expect_lines 3 "^GKeyEvent:KEY_PRESSED\('\\\\0'\) modifiers 0 key 265" "held key repeats"
xdotool keyup Right
expect_line "^GKeyEvent:KEY_RELEASED\('\\\\0'\) modifiers 0 key 265" "right arrow released"

# The content area starts at screen (0, 60). A drag from inside to far outside:
# the release still arrives, at its place outside the window.
# Each step waits for its event, so no two moves reach the program together.
xdotool mousemove 50 100 mousedown 1
expect_line '^GMouseEvent:MOUSE_PRESSED\(50, 40\) modifiers 0 button 1$' "left press"
xdotool mousemove 150 150
expect_line '^GMouseEvent:MOUSE_DRAGGED\(150, 90\) modifiers 0 button 1$' "drag inside"
xdotool mousemove 400 500
expect_line '^GMouseEvent:MOUSE_DRAGGED\(400, 440\) modifiers 0 button 1$' "drag outside the window"
xdotool mouseup 1
expect_line '^GMouseEvent:MOUSE_RELEASED\(400, 440\) modifiers 0 button 1$' "release outside the window"

xdotool mousemove 100 120 click 3
expect_line '^GMouseEvent:MOUSE_PRESSED\(100, 60\) modifiers 0 button 3$' "right press"
expect_line '^GMouseEvent:MOUSE_CLICKED\(100, 60\) modifiers 0 button 3$' "right click"
# What came before the right click has all arrived: no second release, no click from the drag.
releases=$(grep -Ec "^GKeyEvent:KEY_RELEASED\('\\\\0'\) modifiers 0 key 265" "$INPUT_LOG" || true)
[ "$releases" = 1 ] || fail "held key: $releases releases"
grep -q "MOUSE_CLICKED(400, 440)" "$INPUT_LOG" && fail "a drag counted as a click"

"$wm_delete" "$window"
expect_line '^GWindowEvent:WINDOW_CLOSED' "window closed event"
wait_for_exit 30
[ "$status" = 0 ] || fail "exit status $status after closing"

finish_logged "graphics input"
