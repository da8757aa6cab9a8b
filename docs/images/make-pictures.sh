#!/usr/bin/env bash
# Remakes the pictures of the example windows in this folder by running the
# examples under a private X server and typing or clicking as a user would.
# usage: docs/images/make-pictures.sh BUILD_DIR   (a build with the examples)
set -euo pipefail
examples=$(realpath "$1")/examples
here=$(dirname "$(realpath "$0")")
source "$here/../../tests/common/windowsession.sh"
start_xvfb

# picture NAME TITLE PROGRAM ACTION: runs PROGRAM, waits for its window
# titled TITLE, calls ACTION and saves window WINDOW_TO_SHOOT as NAME.png.
picture() {
  launch_window "$2" "$3" || { echo "no window for $1" >&2; exit 1; }
  shot_window=$window
  $4
  sleep 1
  timeout 20 import -window "$shot_window" "$here/$1.png"
  kill -KILL "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}
typeline() { xdotool type --delay 40 "$1"; xdotool key Return; sleep 0.3; }
console_window() { shot_window=$(xdotool search --onlyvisible --name "^Console Window$" | head -1); }

# Three guesses: the game can end on a lucky one, and a RETURN after that closes the window.
guess_game() { sleep 1; for n in 50 25 fifty 37; do typeline "$n"; done; }
calculator() { sleep 1; typeline "2 * (3 + 4)"; typeline "10 / 4 - 1"; typeline "1 / 0"; typeline "(2 + 3"; }
wordfreq() {
  sleep 1
  typeline "the cat sat on the mat"
  typeline "the dog sat on the cat"
  typeline ""
}
ladder() { sleep 2; typeline cold; typeline warm; typeline cat; typeline dog; }
player() { sleep 4; }
drawing() {
  for p in "80 200" "160 60" "240 200" "60 110" "260 110" "80 200"; do
    xdotool mousemove --window "$window" $p click 1
    sleep 0.3
  done
}
bouncing() { sleep 1.5; }
shapes() { sleep 1; }

picture drawing "^Click to Draw$" "$examples/graphics/drawing" "drawing"
picture bouncing "^Bouncing Ball$" "$examples/graphics/bouncing" "bouncing"
picture shapes "^Tarvo Shapes$" "$examples/graphics/shapes" "shapes"
picture guess "^Console Window$" "$examples/console/guess" "guess_game"
picture calculator "^Console Window$" "$examples/scanner/calculator" "calculator"
picture wordfreq "^Console Window$" "$examples/containers/wordfreq" "wordfreq"
picture wordladder "^Console Window$" "$examples/lexicon/wordladder" "ladder"
picture player "^Console Window$" "$examples/sound/player" "player"
echo "pictures made in $here"
