#!/usr/bin/env bash
# The console window under a private X server, driven with xdotool: prompts,
# typed input, colours, the closing RETURN, Ctrl+Q while reading, quillet's
# messages, and the terminal run when no window system can be reached.
source "$(dirname "$(realpath "$0")")/../common/windowsession.sh"
arguments echo_program quillet quillet_data
source "$here/consolewindow.sh"

launch() {  # launch PROGRAM: runs it and waits for its console window
  launch_window "^Console Window$" "$1" || { fail "no console window appeared"; return 1; }
}


start_xvfb

# The menu bar is the first line ("o"); then prompt, typed input in blue,
# standard output in black and standard error in red, and the closing prompt.
launch "$echo_program"
wait_for_bands "o o"
xdotool type --delay 30 "Ann"
xdotool key Return
wait_for_bands "o ob o r o"
xdotool type --delay 30 "Bob"
xdotool key Return
wait_for_bands "o ob o r ob o r o"
cp "$work/shot.png" "$work/echo.png"
xdotool key Return
wait_for_exit 20
[ "$status" = 0 ] || fail "RETURN after the closing prompt: status $status, expected 0"
grep -q "out:" "$work/terminal.out" && fail "program output leaked to the terminal"

# Ctrl+Q ends a program that is still waiting for input.
launch "$echo_program"
wait_for_bands "o o"
xdotool key ctrl+q
wait_for_exit 20
[ "$status" = 0 ] || fail "Ctrl+Q while reading: status $status, expected 0"

# quillet finds its data next to the program and shows every message in black.
mkdir "$work/app"
cp "$quillet" "$quillet_data" "$work/app/"
expected_lines=$(cd "$work/app" && env -u DISPLAY ./quillet | grep -c .)
expected="o"
for _ in $(seq 1 $((expected_lines + 1))); do expected="$expected o"; done
launch "$work/app/quillet"
wait_for_bands "$expected"
xdotool key Return
wait_for_exit 20
[ "$status" = 0 ] || fail "quillet: status $status, expected 0"

stop_xvfb

# Without a window system the program runs in the terminal.
out=$(cd / && printf 'Zed\nYo\n' | env -u DISPLAY "$echo_program" 2>"$work/fallback.err") || fail "terminal run failed"
[ "$out" = "Your name? out:Zed
Again? out:Yo" ] || fail "terminal run printed '$out'"
[ "$(cat "$work/fallback.err")" = "err:Zed
err:Yo" ] || fail "terminal run wrote '$(cat "$work/fallback.err")' to standard error"

finish "console window"
