#!/usr/bin/env bash
# The window at a screen scale of 2 under a private X server: the drawing has
# detail inside 2 x 2 device-pixel blocks (a doubled 1x buffer has none), the
# saved picture keeps the window's logical size, and a click on the last
# device pixel is reported at the last logical pixel (299, 199), not 300.
source "$(dirname "$(realpath "$0")")/../common/windowsession.sh"
arguments program
source "$here/desktoplog.sh"
export QT_SCALE_FACTOR=2 DESKTOP_DRAWING=1

start_xvfb
launch_window "^Desktop Game$" "$program" || true
[ -n "$window" ] || { fail "no window titled Desktop Game"; exit "$failures"; }
expect_line '^ready$' "start"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH,$HEIGHT" = "600,400" ] || fail "window of ${WIDTH}x$HEIGHT device pixels at scale 2"

# blocky SHOT: the number of pixels that differ from the picture made of each
# 2 x 2 block's top-left pixel, doubled.
blocky_difference() {
  convert "$1" -filter point -sample 50% -sample 200% "$work/doubled.png"
  compare -metric AE "$1" "$work/doubled.png" null: 2>&1 || true
}
shot_ready() { convert "$work/shot.png" -format "%[hex:p{5,5}]" info: | cut -c1-6; }
wait_for_shot "$window" 12AB34 shot_ready || fail "marker not shown: $shot_value"
difference=$(blocky_difference "$work/shot.png")
[ "${difference%%.*}" -gt 100 ] 2>/dev/null || fail "no detail inside 2 x 2 blocks: $difference pixels differ"
[ -n "${TARVO_KEEP_SHOTS:-}" ] && cp "$work/shot.png" "$TARVO_KEEP_SHOTS/hidpi.png"

xdotool mousemove $((X + WIDTH - 1)) $((Y + HEIGHT - 1)) click 1
expect_line '^GMouseEvent:MOUSE_CLICKED\(299, 199\)$' "click on the last device pixel"
# The program saves its picture after that click.
for _ in $(seq 1 100); do [ -s "$INPUT_LOG.png" ] && break; sleep 0.1; done
size=$(identify -format "%wx%h" "$INPUT_LOG.png" 2>/dev/null || echo none)
[ "$size" = 300x200 ] || fail "saved picture is $size"

finish_logged "graphics at scale 2"
