#!/usr/bin/env bash
# Where each failure happened, for a program built with the library's flags:
# the place of the fault and of its caller (function, file:line, the source
# line) under the message in the terminal run, in the console window under a
# private X server and in tarvo-run's result.json. Then the same program built
# with -O2, with AddressSanitizer (whose report stands), and under gdb.
#   failure_places_e2e_test.sh PROGRAM SOURCE TARVO_RUN OPTIMISED [ASAN]
# With TERMINAL_ONLY set, the console window and tarvo-run are left out.
source "$(dirname "$(realpath "$0")")/../common/windowsession.sh"
arguments program source_file tarvo_run optimised
asan_program=${5:+$(realpath "$5")}
source "$here/../console/consolewindow.sh"

prompt="[Program finished -- Hit RETURN to exit]"
source_dir=$(dirname "$source_file")
source_name=$(basename "$source_file")

# line_of MARKER: the line of the source that carries "MARKER" in its comment.
line_of() { grep -n -E "// (.* )?$1( |\$)" "$source_file" | head -1 | cut -d: -f1; }
# source_text LINE: that line of the source, as the places show it.
source_text() { sed -n "${1}p" "$source_file" | sed -E 's/^[[:space:]]+//; s/[[:space:]]+$//'; }

# check_places WHERE TEXT FILE ROW FUNCTION CALLER: the text holds the message's
# places: first "in FUNCTION at FILE:<fault line>" and its source line, then
# "called from CALLER at FILE:<call line>".
check_places() {
  local where=$1 text=$2 file=$3 row=$4 function=$5 caller=$6
  local fault call first second
  fault=$(line_of "fault:$row")
  call=$(line_of "call:$row")
  first=$(grep -n -F -- "  in $function at $file:$fault" <<<"$text" | head -1 | cut -d: -f1 || true)
  if [ -z "$first" ]; then
    fail "$where $row: no '  in $function at $file:$fault' in: $text"
    return
  fi
  grep -q -x -F -- "      $(source_text "$fault")" <<<"$(sed -n "$((first + 1))p" <<<"$text")" ||
    fail "$where $row: the line after the first place is not the source line $fault: $text"
  second=$(grep -n -F -- "  called from $caller at $file:$call" <<<"$text" | head -1 | cut -d: -f1 || true)
  [ -n "$second" ] && [ "$second" -gt "$first" ] ||
    fail "$where $row: no '  called from $caller at $file:$call' after the first place in: $text"
}

# row | message | function | caller | status
rows=$(
  cat <<'ROWS'
oob|Error: Selection index out of range|total(Vector<int>&)|Main()|1
null|Error: the program crashed: invalid memory access at 0x0|sumList(Node*)|sumList(Node*)|139
throw|Error: no age given|checkAge(int)|askAge()|1
integer|Error: stringToInteger: Illegal integer format (forty)|readAge()|Main()|1
divide|Error: the program crashed: division by zero|average(int, int)|Main()|136
recurse|Error: the program crashed: stack overflow (calls nested too deeply)|countDown(long)|Main()|139
dequeue|Error: dequeue: Attempting to dequeue an empty queue|dequeueFromEmpty()|Main()|1
thread-divide|Error: the program crashed: division by zero|average(int, int)|divideOnAThread()|136
thread-throw|Error: the program crashed: abort|checkAge(int)|askAge()|134
ROWS
)

# The terminal run, from the source's folder: the file shows by its name alone.
while IFS='|' read -r row message function caller expected_status; do
  status=0
  (cd "$source_dir" && ROW=$row NOCONSOLE=1 timeout 60 "$program" >"$work/out" 2>"$work/err") || status=$?
  [ "$status" = "$expected_status" ] || fail "terminal $row: status $status, expected $expected_status"
  grep -q -x -F -- "$message" "$work/err" || fail "terminal $row: no line '$message' in: $(cat "$work/err")"
  # The places come right under the message.
  [ "$(grep -A1 -x -F -- "$message" "$work/err" | sed -n 2p | cut -c1-5)" = "  in " ] ||
    fail "terminal $row: the message is not followed by the first place: $(cat "$work/err")"
  check_places terminal "$(cat "$work/err")" "$source_name" "$row" "$function" "$caller"
done <<<"$rows"

# An endless recursion shows its frame once, with how many times it repeats.
(cd "$source_dir" && ROW=recurse NOCONSOLE=1 timeout 60 "$program" >/dev/null 2>"$work/err") || true
grep -q -E "^  in countDown\(long\) at $source_name:[0-9]+, repeated [0-9]{1,3}(,[0-9]{3})+ times$" "$work/err" ||
  fail "recurse: no repeat count in: $(cat "$work/err")"
[ "$(grep -c -E "^  (in|called from) countDown" "$work/err")" = 1 ] ||
  fail "recurse: countDown shown more than once: $(cat "$work/err")"

# Without the console window (the terminal backend) the run above is all there is.
if [ -z "${TERMINAL_ONLY:-}" ]; then

# tarvo-run's record: the same places, the path as the compiler saw it.
while IFS='|' read -r row message function caller expected_status; do
  ROW=$row "$tarvo_run" --timeout 60 --record "$work/run-$row" -- "$program" >/dev/null 2>&1 || true
  json="$work/run-$row/result.json"
  [ "$(jq -r .message "$json")" = "$message" ] || fail "tarvo-run $row: message $(jq .message "$json")"
  expected=$(jq -n -c --arg f "$function" --arg c "$caller" --arg file "$source_file" \
    --argjson fault "$(line_of "fault:$row")" --argjson call "$(line_of "call:$row")" \
    '[{function: $f, file: $file, line: $fault}, {function: $c, file: $file, line: $call}]')
  got=$(jq -c '.where[0:2]' "$json")
  [ "$got" = "$expected" ] || fail "tarvo-run $row: where $got, expected $expected"
  check_places "tarvo-run transcript" "$(cat "$work/run-$row/transcript.txt")" "$source_file" "$row" "$function" "$caller"
done <<<"$rows"
# A run that does not fail records no places.
ROW=none "$tarvo_run" --timeout 60 --record "$work/run-none" -- "$program" >/dev/null 2>&1 || true
[ "$(jq -c .where "$work/run-none/result.json")" = "[]" ] || fail "tarvo-run none: where $(jq -c .where "$work/run-none/result.json")"

# The console window: the places in the window's text, after the message.
start_xvfb
while IFS='|' read -r row message function caller expected_status; do
  export ROW=$row
  launch_window "^Console Window$" "$program" || { fail "window $row: no console window"; continue; }
  text=""
  for _ in $(seq 1 120); do
    xdotool mousemove --window "$window" 300 200 click 1
    text=$(copied_text | sed 's/[[:space:]]*$//')
    case "$text" in *"$prompt") break ;; esac
    sleep 0.25
  done
  grep -q -x -F -- "$message" <<<"$text" || fail "window $row: no line '$message' in: $text"
  check_places window "$text" "$source_file" "$row" "$function" "$caller"
  if [ "$row" = oob ] && [ -n "${TARVO_SHOT:-}" ]; then  # a picture of the window, the selection cleared
    xdotool mousemove --window "$window" 300 250 click 1
    import -window "$window" "$TARVO_SHOT"
  fi
  xdotool key Return
  wait_for_exit 20
  [ "$status" = "$expected_status" ] || fail "window $row: status $status after RETURN, expected $expected_status"
done <<<"$rows"
stop_xvfb
fi

# Built with -O2: still the function and the file, the line as well as the optimiser allows.
# (total() in the row oob ends in a tail call there, so its own frame is gone.)
for row in integer throw; do
  (cd "$source_dir" && ROW=$row NOCONSOLE=1 timeout 60 "$optimised" >/dev/null 2>"$work/err") || true
  function=$(grep "^$row|" <<<"$rows" | cut -d'|' -f3)
  grep -q -F -- "$function at $source_name:" "$work/err" || fail "-O2 $row: no '$function at $source_name:' in: $(cat "$work/err")"
done

# Built with AddressSanitizer: its own report, with the file and line, stands.
if [ -n "$asan_program" ]; then
  (cd "$source_dir" && ROW=null NOCONSOLE=1 ASAN_OPTIONS=detect_leaks=0 timeout 60 "$asan_program" >/dev/null 2>"$work/err") || true
  grep -q "ERROR: AddressSanitizer: SEGV" "$work/err" || fail "asan: no AddressSanitizer report in: $(cat "$work/err")"
  grep -q -F "$source_name:$(line_of fault:null)" "$work/err" || fail "asan: the report does not name $source_name:$(line_of fault:null)"
  if grep -q "the program crashed" "$work/err"; then fail "asan: the library's crash line came too: $(cat "$work/err")"; fi
  # Errors and exceptions are still the library's to report, with their places.
  (cd "$source_dir" && ROW=throw NOCONSOLE=1 ASAN_OPTIONS=detect_leaks=0 timeout 60 "$asan_program" >/dev/null 2>"$work/err") || true
  check_places asan "$(cat "$work/err")" "$source_name" throw "checkAge(int)" "askAge()"
fi

# Under gdb nothing changes: the debugger stops at the fault, in the student's function.
if command -v gdb >/dev/null; then
  ROW=null NOCONSOLE=1 timeout 120 gdb -q -batch -ex run -ex bt --args "$program" >"$work/gdb" 2>&1 || true
  grep -q "received signal SIGSEGV" "$work/gdb" || fail "gdb: no SIGSEGV stop in: $(tail -20 "$work/gdb")"
  grep -q -E "#0 .*sumList" "$work/gdb" || fail "gdb: the innermost frame is not sumList: $(tail -20 "$work/gdb")"
fi

finish "failure places"
