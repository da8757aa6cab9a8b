#!/usr/bin/env bash
# Programs that go wrong, in the console window under a private X server and
# in the terminal run: crashes, escaping exceptions, exit statuses, exit() from
# another thread, and a drawing made just before Main returns.
source "$(dirname "$(realpath "$0")")/../common/windowsession.sh"
arguments program
source "$here/consolewindow.sh"

prompt="[Program finished -- Hit RETURN to exit]"

# The places under a failure's message are checked in failure_places_e2e_test.sh; here
# they are left out of the text, and their red lines count as one with the message.
without_places() { awk '/^Error: / { print; under = 1; next } under && /^  / { next } { under = 0; print }'; }
failure_bands() { bands "$1" | sed -E 's/r( r)+/r/g'; }

window_text() {  # the console's whole text, copied from the view as a user would
  xdotool mousemove --window "$window" 300 200 click 1
  copied_text | sed 's/[[:space:]]*$//' | without_places
}

launch_row() {  # launch_row ROW: starts the program on that row and waits for its console window
  row=$1
  export ROW=$1
  launch_window "^Console Window$" "$program" || fail "$row: no console window"
}

wait_for_text() {  # wait_for_text EXPECTED: polls the copied text until it matches
  local got=""
  for _ in $(seq 1 60); do
    got=$(window_text)
    [ "$got" = "$1" ] && return 0
    sleep 0.25
  done
  fail "$row: window text '$got', expected '$1'"; return 1
}


no_qt_noise() {
  if grep -q . "$work/terminal.err"; then fail "$row: terminal errors: $(head -3 "$work/terminal.err")"; fi
}

start_xvfb

# row | the red line | status after RETURN. Each program prints "before ROW",
# then "partial" without a newline, then goes wrong.
while IFS='|' read -r row message expected_status; do
  export ROW=$row
  launch_window "^Console Window$" "$program" || { fail "$row: no console window"; continue; }
  wait_for_shot "$window" "o o o r o" failure_bands "$work/shot.png" || fail "$row: window lines '$shot_value'"
  wait_for_text "before $row
partial
$message


$prompt" || true
  no_qt_noise
  xdotool key Return
  wait_for_exit 20
  [ "$status" = "$expected_status" ] || fail "$row: status $status after RETURN, expected $expected_status"
done <<'ROWS'
divide|Error: the program crashed: division by zero|136
null|Error: the program crashed: invalid memory access at 0x0|139
abort|Error: the program crashed: abort|134
runtime|Error: my own failure|1
int|Error: unknown exception|1
thread-divide|Error: the program crashed: division by zero|136
recurse|Error: the program crashed: stack overflow (calls nested too deeply)|139
ROWS

# at() out of range: the library's own what() text, in red.
launch_row at
wait_for_shot "$window" "o o o r o" failure_bands "$work/shot.png" || fail "$row: window lines '$shot_value'"
got=""
for _ in $(seq 1 60); do
  got=$(window_text)
  case "$got" in *"$prompt") break ;; esac
  sleep 0.25
done
case "$got" in
  "before at
partial
Error: basic_string::at: "*"


$prompt") ;;
  *) fail "at: window text '$got'" ;;
esac
xdotool key Return
wait_for_exit 20
[ "$status" = 1 ] || fail "at: status $status, expected 1"

# Main's value is the status after RETURN; Quit still ends with 0.
launch_row status
wait_for_text "before status
partial

$prompt" || true
xdotool key Return
wait_for_exit 20
[ "$status" = 3 ] || fail "status: RETURN gave $status, expected 3"
launch_row status
wait_for_text "before status
partial

$prompt" || true
xdotool key ctrl+q
wait_for_exit 20
[ "$status" = 0 ] || fail "status: Quit gave $status, expected 0"

# A complete line reaches the window at once, as on a terminal.
launch_row wait
wait_for_text "before wait
working" || true
xdotool key ctrl+q
wait_for_exit 20
[ "$status" = 0 ] || fail "wait: Quit gave $status, expected 0"

# The drawing made just before Main returns reaches the screen.
launch_row draw
wait_for_text "before draw
partial

$prompt" || true
colour=""
for _ in $(seq 1 40); do
  import -window root "$work/root.png" 2>/dev/null
  # Window pixel (50, 40) is screen (50, 100): inside the red rectangle.
  colour=$(convert "$work/root.png" -format "%[hex:p{50,100}]" info: | cut -c1-6)
  [ "$colour" = FF0000 ] && break
  sleep 0.25
done
[ "$colour" = FF0000 ] || fail "draw: the graphics window shows $colour where the red rectangle is"
no_qt_noise
xdotool key Return
wait_for_exit 20
[ "$status" = 0 ] || fail "draw: status $status"

# exit() ends the process with its status and no signal, without toolkit
# warnings, from the program thread and from a second thread while the
# program thread floods the window.
for case in "exit 4" "exit-thread 3"; do
  set -- $case
  row=$1
  # exit() runs the exit handlers, so a sanitizer build checks for leaks.
  (cd / && ROW=$1 LSAN_OPTIONS="suppressions=$here/toolkit-leaks.supp:print_suppressions=0" \
    exec "$program" >"$work/terminal.out" 2>"$work/terminal.err") &
  app_pid=$!
  wait_for_exit 30
  [ "$status" = "$2" ] || fail "$row: status $status, expected $2"
  no_qt_noise
done

# A crash on the UI thread (in a painter) ends the process with the line on
# the terminal's standard error rather than hanging.
row=ui-crash
(cd / && ROW=ui-crash exec "$program" >"$work/terminal.out" 2>"$work/terminal.err") &
app_pid=$!
wait_for_exit 30
[ "$status" = 139 ] || fail "ui-crash: status $status, expected 139"
grep -qx "Error: the program crashed: invalid memory access at 0x0" "$work/terminal.err" ||
  fail "ui-crash: terminal errors '$(cat "$work/terminal.err")'"

stop_xvfb

# The terminal run: the same lines on standard error, the same statuses.
while IFS='|' read -r row message expected_status; do
  status=0
  (cd / && ROW=$row NOCONSOLE=1 timeout 20 "$program" >"$work/out" 2>"$work/err") || status=$?
  [ "$status" = "$expected_status" ] || fail "terminal $row: status $status, expected $expected_status"
  [ "$(without_places <"$work/err")" = "$message" ] || fail "terminal $row: standard error '$(cat "$work/err")', expected '$message'"
  [ "$(cat "$work/out")" = "before $row
partial" ] || fail "terminal $row: standard output '$(cat "$work/out")'"
done <<'ROWS'
divide|Error: the program crashed: division by zero|136
null|Error: the program crashed: invalid memory access at 0x0|139
abort|Error: the program crashed: abort|134
recurse|Error: the program crashed: stack overflow (calls nested too deeply)|139
runtime|Error: my own failure|1
int|Error: unknown exception|1
status||3
exit||4
ROWS

finish "failing programs"
