#!/usr/bin/env bash
# The keyboard under a private X server: the console appearing beside the
# game leaves it the keyboard; another window taking the focus while a key
# is held gives the game that key's release, and the key no longer counts
# as held.
source "$(dirname "$(realpath "$0")")/../common/windowsession.sh"
arguments program
source "$here/desktoplog.sh"

start_xvfb
launch_window "^Desktop Game$" "$program" || true
[ -n "$window" ] || { fail "no window titled Desktop Game"; exit "$failures"; }
expect_line '^ready$' "start"
xdotool windowfocus --sync "$window"

# The first click prints, so the console window appears now.
xdotool mousemove 100 150 click 1
expect_line '^GMouseEvent:MOUSE_CLICKED\(100, 90\)$' "click"
# visible_window TITLE: waits up to 10 s for a visible window titled TITLE
# (a regular expression) and prints its id.
visible_window() {
  local found=""
  for _ in $(seq 1 100); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}

[ -n "$(visible_window "^Console Window$")" ] || fail "the console did not appear"
xdotool key x
expect_line "^GKeyEvent:KEY_TYPED\('x'\) key 120" "key typed after the console appeared"
[ "$(xdotool getwindowfocus)" = "$window" ] || fail "the console took the focus"

xdotool keydown Left
expect_line "^GKeyEvent:KEY_PRESSED\('\\\\0'\) key 264 down 1$" "left arrow held"
xterm -title "Other Window" -geometry 20x4+600+700 &
end_at_exit $!
other=$(visible_window "^Other Window$")
[ -n "$other" ] || fail "no second window"
xdotool windowfocus --sync "$other"
expect_line "^GKeyEvent:KEY_RELEASED\('\\\\0'\) key 264 down 0$" "release when the focus went away"
xdotool keyup Left
# Back in the game, a typed key: what the release went to has all arrived.
xdotool windowfocus --sync "$window"
xdotool key z
expect_line "^GKeyEvent:KEY_TYPED\('z'\) key 122" "key typed back in the game"
releases=$(grep -c "KEY_RELEASED('\\\\0') key 264" "$INPUT_LOG" || true)
[ "$releases" = 1 ] || fail "left arrow released $releases times"

finish_logged "graphics focus"
