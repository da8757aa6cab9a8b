#!/usr/bin/env bash
# Native Wayland runs under Weston (its X11 backend inside a private Xvfb,
# driven with xdotool). The compositor places the windows, so the test finds
# them on the screen: the game by its green marker, the console by its white
# text area. Rows: start, key, click, text and input, crash, status, close.
source "$(dirname "$(realpath "$0")")/../common/windowsession.sh"
arguments program echo_program
source "$here/../common/weston.sh"
source "$here/../console/consolewindow.sh"
source "$here/desktoplog.sh"

shot() { import -window root "$work/shot.png" 2>/dev/null; }

# wait_for_box RRGGBB WHAT [RADIUS]: polls shots until pixels of that colour
# show (see color_box); sets box_x, box_y, box_w, box_h.
wait_for_box() {
  local box
  for _ in $(seq 1 150); do
    if shot; then
      box=$(color_box "$1" "${3:-0}")
      if [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -gt 1 ]; then
        box_w=${BASH_REMATCH[1]} box_h=${BASH_REMATCH[2]} box_x=${BASH_REMATCH[3]} box_y=${BASH_REMATCH[4]}
        return 0
      fi
    fi
    sleep 0.2
  done
  fail "$2: nothing of colour $1 on the screen"
  return 1
}

# start_app PROGRAM: once the windows of the run before are gone from the
# screen, runs PROGRAM as a Wayland client; sets app_pid.
start_app() {
  for _ in $(seq 1 100); do
    shot && [[ "$(color_box FFFFFF 4)" =~ ^0x0 ]] && break
    sleep 0.1
  done
  (cd / && in_wayland "$1" >"$work/terminal.out" 2>"$work/terminal.err") &
  app_pid=$!
}

# console_text_area: finds the part of the console's white text area that
# shows; box_* is its shrunk bounding box, a point in its middle is inside.
console_text_area() { wait_for_box FFFFFF "console window" 4; }

# finish_with_return EXPECTED WHAT: clicks into the console, types RETURN and
# checks the exit status. The compositor hands the console the keyboard in its
# own time, and a RETURN the game gets does nothing: RETURN until the run ends.
finish_with_return() {
  console_text_area || return 1
  xdotool mousemove $((box_x + box_w / 2)) $((box_y + box_h / 2)) click 1
  for _ in $(seq 1 10); do
    xdotool key Return
    wait_for_exit 2
    [ "$status" = running ] || break
  done
  [ "$status" = "$1" ] || fail "$2: status $status, expected $1"
}

start_xvfb
start_weston

row=start
start_app "$program"
wait_for_box 12AB34 "game window" || exit "$failures"
game_x=$box_x game_y=$box_y
expect_line '^ready$' "$row"
[ "$box_w,$box_h" = "10,10" ] || fail "$row: marker ${box_w}x$box_h"
# The console comes up with the game, so that the game keeps the keyboard.
console_text_area || fail "$row: no console beside the game"

row=key
xdotool mousemove $((game_x + 50)) $((game_y + 50))
xdotool key x
expect_line "^GKeyEvent:KEY_TYPED\('x'\) key 120" "$row"

row=click
xdotool mousemove $((game_x + 100)) $((game_y + 50)) click 1
expect_line '^GMouseEvent:MOUSE_CLICKED\(100, 50\)$' "$row"
# The click printed on the console; the game still has the keyboard.
xdotool key y
expect_line "^GKeyEvent:KEY_TYPED\('y'\) key 121" "$row: key after console output"
if [ -n "${TARVO_KEEP_SHOTS:-}" ]; then
  # The pointer moved off the windows once the screen changes.
  shot && cp "$work/shot.png" "$work/pointer.png"
  xdotool mousemove 1010 10
  wait_for_change root "$work/pointer.png" && cp "$work/shot.png" "$TARVO_KEEP_SHOTS/weston.png"
fi

row=close
# Qt draws the title bar on Wayland: its close button sits at the right end,
# just above the content.
xdotool mousemove $((game_x + 300 - 14)) $((game_y - 14)) click 1
expect_line '^GWindowEvent:WINDOW_CLOSED' "$row"
wait_for_exit 20
[ "$status" = 0 ] || fail "$row: status $status"

row=status
start_app "$program"
wait_for_box 12AB34 "$row: game window" || exit "$failures"
expect_line '^ready$' "$row"
xdotool mousemove $((box_x + 50)) $((box_y + 50))
xdotool key q
finish_with_return 7 "$row"

row=crash
rm -f "$INPUT_LOG"
start_app "$program"
wait_for_box 12AB34 "$row: game window" || exit "$failures"
expect_line '^ready$' "$row"
xdotool mousemove $((box_x + 50)) $((box_y + 50))
xdotool key c
finish_with_return 139 "$row"

row="text and input"
start_app "$echo_program"
console_text_area || exit "$failures"
# Alone, the console shows all of its text area.
box_x=$((box_x - 4)) box_y=$((box_y - 4)) box_w=$((box_w + 8)) box_h=$((box_h + 8))
xdotool mousemove $((box_x + 100)) $((box_y + 100)) click 1
xdotool type --delay 50 "Ann"
xdotool key Return
xdotool type --delay 50 "Bo"
xdotool key Return
# The compositor draws the pointer into the shots: keep it off the text.
xdotool mousemove 1010 10
for _ in $(seq 1 100); do
  shot && convert "$work/shot.png" -crop "${box_w}x${box_h}+${box_x}+${box_y}" +repage "$work/console.png"
  words=$(bands "$work/console.png")
  [ "$words" = "ob o r ob o r o" ] && break
  sleep 0.2
done
[ "$words" = "ob o r ob o r o" ] || fail "$row: console lines '$words'"
xdotool key Return
wait_for_exit 20
[ "$status" = 0 ] || fail "$row: status $status"

[ -s "$work/terminal.err" ] && grep -v "^qt\.\|^Qt\|^QStandardPaths" "$work/terminal.err" >&2
finish_logged wayland
