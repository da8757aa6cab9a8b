#!/usr/bin/env bash
# Runs one graphics example under a private X server and checks its window.
# usage: graphics_examples_test.sh PROGRAM NAME
# With TARVO_KEEP_SHOTS=DIR the window's picture is saved as DIR/NAME.png.
source "$(dirname "$(realpath "$0")")/../common/windowsession.sh"
arguments program
name=${2:?usage: graphics_examples_test.sh PROGRAM NAME}

shoot() {  # shoot FILE: the window's content area
  import -window "$window" "$1" 2>/dev/null
}
pixel() {  # pixel FILE X Y: a pixel of a window shot as RRGGBB
  convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6
}
count_color() {  # count_color FILE RRGGBB: how many pixels have exactly that colour
  convert "$1" -fill black +opaque "#$2" -fill white -opaque "#$2" -format "%[fx:round(mean*w*h)]" info:
}
wait_for_pixel() {  # wait_for_pixel X Y RRGGBB WHAT: polls shots of the window
  wait_for_shot "$window" "$3" pixel "$work/shot.png" "$1" "$2" ||
    { fail "$4: pixel ($1, $2) is $shot_value, expected $3"; return 1; }
}
click() {  # click X Y: a click at a window position
  xdotool mousemove --window "$window" "$1" "$2" click 1
}
keep() {
  if [ -n "${TARVO_KEEP_SHOTS:-}" ]; then shoot "$TARVO_KEEP_SHOTS/$name.png"; fi
}

start_xvfb
case $name in
drawing)
  launch_window "^Click to Draw$" "$program" || { fail "no window titled Click to Draw"; exit "$failures"; }
  wait_for_pixel 30 5 BFBFBF "the CLEAR box" || exit "$failures"
  click 100 100
  wait_for_pixel 100 100 FF0000 "the first dot, red"
  click 250 100
  wait_for_pixel 250 100 0000FF "the second dot, blue"
  [ "$(pixel "$work/shot.png" 175 100)" = 0000FF ] || fail "no blue line between the dots"
  [ "$(pixel "$work/shot.png" 175 150)" = FFFFFF ] || fail "background below the line"
  click 300 250
  wait_for_pixel 300 250 00FF00 "the third dot, green"
  click 120 220
  wait_for_pixel 120 220 FFC800 "the fourth dot, orange"
  click 200 40
  wait_for_pixel 200 40 FF00FF "the fifth dot, magenta"
  keep
  click 10 10
  wait_for_pixel 100 100 FFFFFF "the drawing after CLEAR"
  [ "$(pixel "$work/shot.png" 30 5)" = BFBFBF ] || fail "CLEAR box after clearing"
  ;;
bouncing)
  launch_window "^Bouncing Ball$" "$program" || { fail "no window titled Bouncing Ball"; exit "$failures"; }
  wait_for_pixel 200 295 336699 "the floor" || exit "$failures"
  shoot "$work/a.png"
  wait_for_change "$window" "$work/a.png" || fail "the ball did not move in 30 seconds"
  cp "$work/shot.png" "$work/b.png"
  keep
  # A ball of 40 pixels covers about 1257.
  for shot in a b; do
    red=$(count_color "$work/$shot.png" FF0000)
    [ "$red" -ge 1100 ] && [ "$red" -le 1400 ] || fail "shot $shot holds $red red pixels, not one ball"
  done
  ;;
*)
  echo "no such example case: $name" >&2
  exit 2
  ;;
esac
[ -s "$work/terminal.err" ] && fail "terminal errors: $(cat "$work/terminal.err")"
finish "$name"
