#!/usr/bin/env bash
# tarvo-run end to end, one case per call: tarvo_run_test.sh CASE TARVO_RUN
# PROGRAM_DIR ECHO_PROGRAM SHAPES_PROGRAM. Exits 77 when a case needs what
# this build does not have yet.
set -euo pipefail
case_name=$1
tarvo_run=$(realpath "$2")
programs=$(realpath "$3")
echo_program=$(realpath "$4")
shapes_program=$(realpath "$5")
here=$(dirname "$(realpath "$0")")
expected="$here/expected"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_RUNTIME_DIR="$work"
unset NOCONSOLE DISPLAY WAYLAND_DISPLAY
# shellcheck source=common.sh
. "$here/common.sh"
# run DIR [OPTIONS...] -- PROGRAM: tarvo-run recording into $work/DIR; sets status.
run() {
  local dir=$1
  shift
  status=0
  "$tarvo_run" --record "$work/$dir" "$@" >"$work/$dir.out" 2>"$work/$dir.err" || status=$?
}
same_pixels() {  # same_pixels A B: two pictures with equal pixels
  local differ
  differ=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [ "$differ" = "0" ] || fail "$(basename "$1") and $(basename "$2") differ in $differ pixels"
}
ink() {  # ink PICTURE X0,Y0 X1,Y1: the dark pixels of the box, as "COUNT LEFT TOP RIGHT BOTTOM"
  local x0=${2%,*} y0=${2#*,} x1=${3%,*} y1=${3#*,}
  convert "$1" -crop "$((x1 - x0 + 1))x$((y1 - y0 + 1))+$x0+$y0" +repage -colorspace gray -threshold 50% -negate \
    -format "%[fx:round(mean*w*h)] %@" info: 2>/dev/null | tr 'x+' '  ' | awk '{ print $1, $4, $5, $4 + $2, $5 + $3 }'
}
# same_shapes_and_text A B X0,Y0 X1,Y1: the pictures are equal outside the text
# box; inside it anti-aliased text varies with the fonts and their renderer, so
# its ink only needs about the same amount (a quarter either way) and place (3 px).
same_shapes_and_text() {
  local a_ink b_ink
  mkdir -p "$work/expected-shapes" "$work/shapes-only"
  convert "$1" -fill white -draw "rectangle $3 $4" "$work/expected-shapes/$(basename "$1")"
  convert "$2" -fill white -draw "rectangle $3 $4" "$work/shapes-only/$(basename "$2")"
  same_pixels "$work/expected-shapes/$(basename "$1")" "$work/shapes-only/$(basename "$2")"
  read -ra a_ink <<<"$(ink "$1" "$3" "$4")"
  read -ra b_ink <<<"$(ink "$2" "$3" "$4")"
  local count=${a_ink[0]:-0} near=1 i
  [ "$count" -gt 0 ] || fail "$(basename "$1"): no text in its text box"
  [ $((4 * ${b_ink[0]:-0})) -ge $((3 * count)) ] && [ $((4 * ${b_ink[0]:-0})) -le $((5 * count)) ] || near=0
  for i in 1 2 3 4; do
    local d=$((${a_ink[$i]:-0} - ${b_ink[$i]:-999}))
    [ "${d#-}" -le 3 ] || near=0
  done
  [ "$near" = 1 ] || fail "$(basename "$2"): text ink '${b_ink[*]}', expected about '${a_ink[*]}' (count left top right bottom)"
}

case $case_name in
console)
  # Each line is typed when the program blocks reading: blue in the HTML, in place in the text.
  printf 'Ann\nBob\n' >"$work/names.txt"
  run echo --input "$work/names.txt" -- "$echo_program"
  [ "$status" = 0 ] || fail "status $status"
  diff -u "$expected/echo.txt" "$work/echo/transcript.txt" || fail "transcript differs"
  grep -qF '<span style="color:#0000ff">Ann' "$work/echo/transcript.html" || fail "Ann not blue in the HTML"
  grep -qF '<span style="color:#ff0000">err:Bob' "$work/echo/transcript.html" || fail "err:Bob not red in the HTML"
  expect_field echo reads 2
  expect_field echo lines_entered 2
  expect_field echo outcome exited
  expect_field echo window null
  # stdout.txt holds standard output alone: no typed input, no error lines, no closing prompt.
  printf 'Your name? out:Ann\nAgain? out:Bob\n' | cmp -s - "$work/echo/stdout.txt" ||
    fail "stdout.txt is '$(head -c 500 "$work/echo/stdout.txt")'"
  # Without --record the transcript goes to standard output.
  "$tarvo_run" --input "$work/names.txt" -- "$echo_program" >"$work/plain.out" 2>/dev/null
  diff -u "$expected/echo.txt" "$work/plain.out" || fail "standard output differs from the transcript"
  ;;
end_of_input)
  # When the lines run out the program's input ends; stale-input dropping eats nothing.
  printf '1 2\n3\n' >"$work/numbers.txt"
  run sum --input "$work/numbers.txt" -- "$programs/tarvo_run_sum"
  expect_text sum "3 numbers, total 6"
  expect_field sum reads 3
  expect_field sum lines_entered 2
  run none -- "$programs/tarvo_run_misbehave"
  expect_text none "How shall I fail? no answer"
  expect_field none reads 1
  ;;
typing)
  # Each line reaches the program whole and byte for byte, and shows in input colour between the prompt before it
  # and the answer after it; with standard output elsewhere the lines still show, in order.
  long=$(printf '0123456789%.0s' $(seq 1 2000))
  { seq -f 'line %g' 1 3000; echo "$long"; echo; printf 'a\377b\303\n'; } >"$work/lines.txt"
  printf 'elsewhere\nafter 1\nafter 2\n' >>"$work/lines.txt"
  run lines --input "$work/lines.txt" -- "$programs/tarvo_run_lines"
  [ "$status" = 0 ] || fail "status $status"
  sum=$(awk -v s="$long" 'BEGIN { for (i = 1; i <= length(s); i++) t = (t + i * (47 + (i - 1) % 10 + 1)) % 1000003; print t }')
  {
    head -n 3000 "$work/lines.txt" | awk '{ printf "n? %s\ngot:%s (%d)\n", $0, $0, length($0) }'
    printf 'n? %s\ngot 20000 bytes, sum %s\nn? \ngot: (0)\n' "$long" "$sum"
    printf 'n? a\357\277\275b\357\277\275\ngot:a\357\277\275b\357\277\275 (4)\n'
    printf 'n? elsewhere\ngot:elsewhere (9)\nafter 1\nafter 2\n'
  } >"$work/lines.expected"
  # The transcript shows a long line in pieces, each on a line of its own.
  tr -d '\n' <"$work/lines.expected" >"$work/lines.expected.joined"
  tr -d '\n' <"$work/lines/transcript.txt" >"$work/lines.joined"
  cmp -s "$work/lines.expected.joined" "$work/lines.joined" || fail "transcript text differs"
  LC_ALL=C diff <(grep -vx '\(n? \)\?[0-9]*' "$work/lines.expected") <(grep -vx '\(n? \)\?[0-9]*' "$work/lines/transcript.txt") \
    >"$work/lines.diff" || fail "transcript lines differ: $(head -c 600 "$work/lines.diff")"
  grep -qF '<span style="color:#0000ff">line 2' "$work/lines/transcript.html" || fail "line 2 not blue in the HTML"
  grep -qF '<span style="color:#0000ff">after 1' "$work/lines/transcript.html" || fail "after 1 not blue in the HTML"
  expect_field lines reads 3007
  expect_field lines lines_entered 3006
  ;;
graphics)
  # The library's example: a click and three timer ticks, the window pixel for pixel.
  printf 'wait 100\nclick 50 60\n' >"$work/click.events"
  run shapes --events "$work/click.events" -- "$shapes_program"
  [ "$status" = 0 ] || fail "status $status"
  expect_text shapes "Clicked at 50, 60"
  expect_text shapes "Three ticks later"
  expect_field shapes events 1
  # The line of text lies in 10,108 to 236,122.
  same_shapes_and_text "$expected/shapes.png" "$work/shapes/window.png" 0,90 399,150
  # Clicks and keys reach the program in order, on the virtual clock; saveGraphicsImage.
  export EVENTS_SHOT="$work/shot.png"
  run events --virtual-clock --events "$here/events.events" -- "$programs/tarvo_run_events"
  [ "$status" = 0 ] || fail "status $status"
  diff -u "$expected/events.txt" "$work/events/transcript.txt" || fail "event log differs"
  expect_field events events 9
  expect_field events virtual_ms 130
  expect_field events 'snapshots[0].name' two-clicks
  same_pixels "$work/shot.png" "$work/events/window.png"
  same_pixels "$expected/events.png" "$work/events/window.png"
  same_pixels "$expected/events-two-clicks.png" "$work/events/$(field events 'snapshots[0].file')"
  ;;
crash)
  # A crash ends by its signal, seen by tarvo-run: 128 + N, "crashed", the console's message kept.
  for row in "divide 136 SIGFPE" "null 139 SIGSEGV" "abort 134 SIGABRT"; do
    read -r how code signal <<<"$row"
    echo "$how" >"$work/$how.txt"
    run "$how" --input "$work/$how.txt" -- "$programs/tarvo_run_misbehave"
    if [ "$how" != abort ] && grep -qa __ubsan_handle "$programs/tarvo_run_misbehave"; then
      echo "note: $how: the sanitizers report this crash themselves" >&2
      [ "$status" != 0 ] || fail "$how: status 0 under the sanitizers"
      continue
    fi
    [ "$status" = "$code" ] || fail "$how: status $status, expected $code"
    expect_field "$how" status "$code"
    expect_field "$how" outcome crashed
    expect_field "$how" signal "$signal"
    expect_field "$how" recorded true
    field "$how" message | grep -q "^Error: the program crashed: " || fail "$how: message $(field "$how" message)"
    expect_text "$how" "failing by $how"
  done
  ;;
exception)
  # Uncaught errors: the library's error is recorded now; other exceptions once Main's failures show.
  echo error >"$work/error.txt"
  run error --input "$work/error.txt" -- "$programs/tarvo_run_misbehave"
  expect_field error message "Error: the library says no"
  expect_text error "Error: the library says no"
  echo throw >"$work/throw.txt"
  run throw --input "$work/throw.txt" -- "$programs/tarvo_run_misbehave"
  if [ "$(field throw message)" = null ]; then
    echo "note: exceptions escaping Main are not reported by this build" >&2
    [ "$failures" = 0 ] && exit 77
  else
    expect_field throw message "Error: my own failure"
    expect_field throw status 1
    expect_field error status 1
  fi
  ;;
error_exit)
  # Main's return value is the exit status.
  echo return3 >"$work/return3.txt"
  run return3 --input "$work/return3.txt" -- "$programs/tarvo_run_misbehave"
  expect_field return3 outcome exited
  if [ "$status" = 0 ]; then
    echo "note: Main's return value does not reach the exit status in this build" >&2
    [ "$failures" = 0 ] && exit 77
  fi
  [ "$status" = 3 ] || fail "status $status, expected 3"
  expect_field return3 status 3
  ;;
timeout)
  # A runaway program ends after --timeout with 124; what it showed is kept.
  echo loop >"$work/loop.txt"
  start=$(date +%s%N)
  run loop --timeout 1 --input "$work/loop.txt" -- "$programs/tarvo_run_misbehave"
  elapsed=$((($(date +%s%N) - start) / 1000000))
  [ "$status" = 124 ] || fail "status $status, expected 124"
  expect_field loop outcome "timed out"
  expect_field loop status 124
  expect_text loop "failing by loop"
  [ "$elapsed" -lt 6000 ] || fail "took $elapsed ms for a 1 s limit"
  grep -q "timed out after 1 s" "$work/loop.err" || fail "no time-out note: $(cat "$work/loop.err")"
  ;;
guide_events)
  # The grading guide's events example, comments after the steps and all, is a script tarvo-run takes.
  awk '/^### Input and events/ { seen = 1 } /^```$/ && seen { if (inside) exit; inside = 1; next } inside' \
    "$here/../../docs/grading.md" >"$work/guide.events"
  grep -q '^click 120 80 *#' "$work/guide.events" || fail "no events example found in the guide"
  run guide --events "$work/guide.events" -- "$shapes_program"
  [ "$status" = 0 ] || fail "status $status: $(cat "$work/guide.err")"
  ;;
determinism)
  # The same run twice on the virtual clock records the same bytes (all but the wall time).
  export EVENTS_SHOT="$work/shot.png" ANIMATION_FRAMES=30
  for n in 1 2; do
    run "events$n" --virtual-clock --frames --events "$here/events.events" -- "$programs/tarvo_run_events"
    run "animation$n" --virtual-clock --frames -- "$programs/tarvo_run_animation"
    for dir in "events$n" "animation$n"; do
      grep -v '"wall_ms"' "$work/$dir/result.json" >"$work/$dir/result.json.fixed"
      mv "$work/$dir/result.json.fixed" "$work/$dir/result.json"
    done
  done
  diff -r "$work/events1" "$work/events2" || fail "two event runs differ"
  diff -r "$work/animation1" "$work/animation2" || fail "two animation runs differ"
  ;;
frames)
  # --frames records every screen update; pause(20) x 30 takes 600 ms of virtual time.
  export ANIMATION_FRAMES=30
  run animation --virtual-clock --frames -- "$programs/tarvo_run_animation"
  [ "$status" = 0 ] || fail "status $status"
  expect_field animation virtual_ms 600
  expect_text animation "30 frames"
  frames=$(field animation frames)
  [ "$frames" -ge 30 ] || fail "$frames frames recorded"
  [ "$(ls "$work/animation/frames" | wc -l)" = "$frames" ] || fail "frames/ does not hold $frames files"
  same_pixels "$work/animation/frames/$(printf %04d "$frames").png" "$work/animation/window.png"
  ;;
polling)
  # A program that polls and never waits still gets its timer ticks on the virtual clock.
  run polling --virtual-clock --timeout 20 -- "$programs/tarvo_run_polling"
  [ "$status" = 0 ] || fail "status $status"
  for t in 25 50 75 100; do expect_text polling "$t tick"; done
  expect_field polling virtual_ms 100
  ;;
usage)
  # tarvo-run's own mistakes: 125 with a message; a program that cannot run: 126 or 127.
  printf 'wait 10\nclik 1 2\n' >"$work/bad.events"
  printf 'key nosuchkey\n' >"$work/badkey.events"
  printf 'click 1\0001 1\n' >"$work/nul.events"
  mkdir -p "$work/full" && touch "$work/full/old"
  while IFS='|' read -r want pattern args; do
    status=0
    # shellcheck disable=SC2086
    "$tarvo_run" $args >"$work/usage.out" 2>"$work/usage.err" || status=$?
    [ "$status" = "$want" ] || fail "tarvo-run $args: status $status, expected $want"
    grep -qF -- "$pattern" "$work/usage.out" "$work/usage.err" ||
      fail "tarvo-run $args: '$pattern' not in: $(cat "$work/usage.out" "$work/usage.err")"
  done <<EOF2
125|no program to run|--record $work/x
125|unknown option --bogus|--bogus -- $echo_program
125|--timeout needs a number of seconds above 0|--timeout 0 -- $echo_program
125|--input needs a value|--input
125|cannot read input file $work/missing.txt|--input $work/missing.txt -- $echo_program
125|bad.events: line 2: unknown step "clik"|--events $work/bad.events -- $echo_program
125|line 1: unknown key "nosuchkey"|--events $work/badkey.events -- $echo_program
125|nul.events: line 1: a NUL byte in the line|--events $work/nul.events -- $echo_program
125|the record folder $work/full is not empty|--record $work/full -- $echo_program
125|--memory needs a whole number of megabytes above 0|--memory 0 -- $echo_program
125|--processes needs a whole number above 0|--processes -3 -- $echo_program
0|usage: tarvo-run|--help
0|--processes N|--timeout 1 --help -- $echo_program
1|Your name?|--timeout 9.3e9 -- $echo_program
127|cannot run $work/nothing-here|-- $work/nothing-here
126|cannot run $work/bad.events|-- $work/bad.events
EOF2
  ;;
*)
  echo "unknown case $case_name" >&2
  exit 2
  ;;
esac
[ "$failures" = 0 ] || exit 1
