#!/usr/bin/env bash
# The console window's text under a private X server: UTF-8 output, typed
# UTF-8 input, Ctrl+D ending `while (cin >> n)`, and error lines in their
# place among the output. The text is copied from the window (Ctrl+A, Ctrl+C).
source "$(dirname "$(realpath "$0")")/../common/windowsession.sh"
arguments program
source "$here/consolewindow.sh"

start_xvfb
launch_window "^Console Window$" "$program" || { fail "no console window appeared"; exit 1; }
wait_for_bands "o o o"
xdotool type --delay 40 "José"
xdotool key Return
wait_for_bands "o o ob o o o"
xdotool type --delay 40 "1 2 3"
xdotool key Return
xdotool type --delay 40 "4"
xdotool key Return
xdotool key ctrl+d
# Menu bar; out; prompt and name; bytes; hello; numbers and input; input;
# sum; then out and err twice; the closing prompt.
wait_for_bands "o o ob o o ob b o o r o r o"
expected="café, naïve, 3 €
Name? José
bytes: 4a 6f 73 c3 a9
hello José
numbers? 1 2 3
4
sum 10 of 4 at end of input
out 0
err 0
out 1
err 1


[Program finished -- Hit RETURN to exit] "
got=$(copied_text; echo x)
got=${got%x}
[ "$got" = "$expected" ] || fail "window text:
$got
expected:
$expected"
xdotool key Return
wait_for_exit 10
[ "$status" = 0 ] || fail "RETURN after the closing prompt left status '$status'"
grep -q "out 0\|err 0" "$work/terminal.out" "$work/terminal.err" && fail "program text leaked to the terminal"
stop_xvfb

# The terminal run passes the same bytes through and ends at end of input.
out=$(cd / && printf 'Jos\xc3\xa9\n1 2 3\n4\n' | env -u DISPLAY "$program" 2>"$work/fallback.err") || fail "terminal run failed"
[ "$out" = "café, naïve, 3 €
Name? bytes: 4a 6f 73 c3 a9
hello José
numbers? sum 10 of 4 at end of input
out 0
out 1" ] || fail "terminal run printed '$out'"
[ "$(cat "$work/fallback.err")" = "err 0
err 1" ] || fail "terminal run wrote '$(cat "$work/fallback.err")' to standard error"

finish "console text"
