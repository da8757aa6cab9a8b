#!/usr/bin/env bash
# How programs end, one row a case, in the console window under a private X
# server, in the terminal run and through tarvo-run: files left open, exit
# handlers, long input lines, and crashes beside threads that write or draw.
source "$(dirname "$(realpath "$0")")/../common/windowsession.sh"
arguments program tarvo_run
source "$here/consolewindow.sh"

prompt="[Program finished -- Hit RETURN to exit]"
export OUT="$work/out" CRASH_LOG="$work/crash.log"
ln -s /dev/full "$work/full.png"
awk -v FILE="$work/lines.txt" -f "$here/long_lines.awk" >"$work/sizes.txt"
echo "end of input" >>"$work/sizes.txt"
printf 'line %d\n' 1 2 3 4 5 6 7 8 9 10 >"$work/ten.txt"

window_text() {  # the console's whole text, copied from the view as a user would
  xdotool mousemove --window "$window" 300 200 click 1
  copied_text
}

# shown_has GREP-OPTION TEXT: the window's text, copied to $work/shown, has the line.
shown_has() { window_text >"$work/shown" && grep -q "$1" -- "$2" "$work/shown"; }
out_has_lines() { [ "$(wc -l <"$OUT" 2>/dev/null || echo 0)" -ge "$1" ]; }

# check_out ROW MODE WHAT: the file the row wrote holds what it should.
check_out() {
  case $3 in
  ten) cmp -s "$work/ten.txt" "$OUT" || fail "$2 $1: the file holds '$(head -c 200 "$OUT" 2>/dev/null)'" ;;
  sizes) diff -q "$work/sizes.txt" "$OUT" >/dev/null || fail "$2 $1: line sizes differ: $(diff "$work/sizes.txt" "$OUT" | head -5)" ;;
  esac
}

# check_reported ROW MODE MESSAGE TEXT...: the message is a line of one of the texts.
check_reported() {
  local row=$1 mode=$2 message=$3
  shift 3
  [ -z "$message" ] && return 0
  local file
  for file in "$@"; do
    [ -f "$file" ] && grep -qxF -- "$message" "$file" && return 0
  done
  fail "$mode $row: no line '$message' in: $(tail -c 300 "$@" 2>/dev/null)"
}

# run_window ROW: the console run in the window; RETURN once the prompt shows. Sets status and $work/shown.
run_window() {
  export ROW=$1
  rm -f "$work/out" "$work/shown"
  if [ "$1" = exit-thread ]; then
    # It ends by itself, perhaps before its window shows.
    (cd / && exec "$program" >"$work/terminal.out" 2>"$work/terminal.err") &
    app_pid=$!
    wait_for_exit 30
    return
  fi
  launch_window "^Console Window$" "$program" || { fail "window $1: no console window"; status=none; return; }
  if [ "$1" = lines ]; then
    # Pasted at once, before the program asks; RETURN sends the last line, Ctrl+D ends the input. Its sizes
    # are in the file, so Quit ends it without copying ten megabytes of text back.
    head -c -1 "$work/lines.txt" | xclip -selection clipboard -i
    xdotool mousemove --window "$window" 300 200 click 1 key ctrl+v Return
    wait_until 60 out_has_lines 12 || true
    xdotool key ctrl+d
    wait_until 10 grep -qx "end of input" "$OUT" 2>/dev/null || true
    xdotool key ctrl+q
    wait_for_exit 20
    return
  fi
  wait_until 30 shown_has -F "$prompt" || true
  xdotool key Return
  wait_for_exit 20
}

# run_terminal ROW: the terminal run; sets status.
run_terminal() {
  rm -f "$work/out"
  status=0
  (cd / && ROW=$1 NOCONSOLE=1 timeout 60 "$program" <"$work/lines.txt" >"$work/terminal.out" 2>"$work/terminal.err") ||
    status=$?
}

# run_headless ROW: through tarvo-run, recording into $work/rec; sets status.
run_headless() {
  rm -rf "$work/out" "$work/rec"
  status=0
  ROW=$1 "$tarvo_run" --timeout 60 --record "$work/rec" --input "$work/lines.txt" -- "$program" \
    >"$work/headless.out" 2>"$work/headless.err" || status=$?
  jq -r '.message // empty' "$work/rec/result.json" >"$work/headless.message" 2>/dev/null || true
}

start_xvfb

# row | status (window, tarvo-run) | status (terminal; - for no terminal row) | message | file check.
# The terminal run has no window, so a program that opens one fails there with the usual line.
while IFS='|' read -r row status_console status_terminal message file_check; do
  message=${message//WORK/$work}
  if [ "$row" = save-full ]; then export OUT="$work/full.png"; else export OUT="$work/out"; fi
  run_window "$row"
  [ "$status" = "$status_console" ] || fail "window $row: status $status, expected $status_console"
  check_reported "$row" window "$message" "$work/shown" "$work/terminal.err"
  check_out "$row" window "$file_check"
  run_headless "$row"
  [ "$status" = "$status_console" ] || fail "tarvo-run $row: status $status, expected $status_console"
  check_reported "$row" tarvo-run "$message" "$work/headless.message" "$work/headless.err"
  check_out "$row" tarvo-run "$file_check"
  [ "$row" = lines ] && { grep "^size \|^end of input" "$work/rec/transcript.txt" | head -12 | diff -q - <(head -12 "$work/sizes.txt") >/dev/null ||
    fail "tarvo-run lines: the transcript's sizes differ"; }
  [ "$status_terminal" = - ] && continue
  run_terminal "$row"
  [ "$status" = "$status_terminal" ] || fail "terminal $row: status $status, expected $status_terminal"
  [ "$row" = save-full ] && message="Error: initGraphics: Can't create window"
  check_reported "$row" terminal "$message" "$work/terminal.err"
  check_out "$row" terminal "$file_check"
done <<'ROWS'
file|0|0||ten
ofstream|0|0||ten
exit-thread|5|5||ten
static-abort|134|134|Error: the program crashed: abort|
dtor-hang|1|-|Error: the program's exit handlers did not finish within 5 seconds|
thread-overflow|139|139|Error: the program crashed: stack overflow (calls nested too deeply)|
save-full|1|1|Error: saveGraphicsImage: cannot write "WORK/full.png": No space left on device|
lines|0|0|||sizes
ROWS
export OUT="$work/out"

# Quit while the program still runs: the C streams are flushed, so the unclosed file keeps its lines.
export ROW=quit-running
rm -f "$work/out"
launch_window "^Console Window$" "$program" || fail "quit-running: no console window"
wait_until 15 shown_has -x waiting || true
xdotool key ctrl+q
wait_for_exit 20
[ "$status" = 0 ] || fail "quit-running: Quit gave $status, expected 0"
check_out quit-running window ten

# A thread left running crashes after the body returned 0: the crash's 139 holds, whichever the window saw first.
export ROW=late-crash
launch_window "^Console Window$" "$program" || fail "late-crash: no console window"
wait_until 15 shown_has -x "Error: the program crashed: invalid memory access at 0x0" || true
grep -qx "Error: the program crashed: invalid memory access at 0x0" "$work/shown" || fail "late-crash: no crash line"
xdotool key Return
wait_for_exit 20
[ "$status" = 139 ] || fail "late-crash: RETURN gave $status, expected 139"

# flood_kept TEXT: the lines "line 0" up to the count in the crash log stand in TEXT in order.
flood_kept() {
  local count
  count=$(cat "$CRASH_LOG")
  awk -v n="$count" '/^line [0-9]+$/ && seen < n { bad = bad || $2 != seen; seen++ } END { exit bad || seen != n }' "$1"
}

# since_crash: milliseconds from the crash log's writing (just before the crash) to now.
since_crash() { awk -v now="$(date +%s.%N)" -v then="$(stat -c %.9Y "$CRASH_LOG")" 'BEGIN { printf "%d", (now - then) * 1000 }'; }

# A crash while another thread floods the output: shown, the output up to the crash kept, RETURN gives 139.
export ROW=flood-crash
shown_ms=""
for run in $(seq 1 10); do
  rm -f "$CRASH_LOG"
  launch_window "^Console Window$" "$program" || { fail "flood-crash $run: no console window"; continue; }
  wait_until 10 test -s "$CRASH_LOG" || true
  if wait_until 10 shown_has -F "$prompt"; then
    shown_ms="$shown_ms $(since_crash)"
  else
    fail "flood-crash $run: no prompt shown after the crash"
  fi
  grep -qx "Error: the program crashed: invalid memory access at 0x0" "$work/shown" || fail "flood-crash $run: no crash line"
  flood_kept "$work/shown" || fail "flood-crash $run: the window lost output written before the crash"
  xdotool key Return || true
  wait_for_exit 20
  [ "$status" = 139 ] || fail "flood-crash $run: RETURN gave $status, expected 139"
done
# Each figure is an upper bound: it includes copying the window's text once.
echo "flood-crash: the crash shown in the window after (ms):$shown_ms"
noted=0
for run in $(seq 1 10); do
  rm -f "$CRASH_LOG"
  run_headless flood-crash
  [ "$status" = 139 ] || fail "tarvo-run flood-crash $run: status $status, expected 139"
  grep -qx "Error: the program crashed: invalid memory access at 0x0" "$work/headless.message" ||
    fail "tarvo-run flood-crash $run: message '$(cat "$work/headless.message")'"
  flood_kept "$work/rec/transcript.txt" || fail "tarvo-run flood-crash $run: the transcript lost output written before the crash"
  # What the flood wrote after the crash is dropped, with a grey note just above the crash line. On a loaded
  # machine the flood may write nothing between the last read and the crash, and then there is no note.
  if grep -qxF "[output written after the crash not shown]" "$work/rec/transcript.txt"; then
    noted=$((noted + 1))
    grep -B1 -xF "Error: the program crashed: invalid memory access at 0x0" "$work/rec/transcript.txt" | head -1 |
      grep -qxF "[output written after the crash not shown]" || fail "tarvo-run flood-crash $run: the note is not just above the crash line"
    grep -qF '<span style="color:#a0a0a4">[output written after the crash not shown]' "$work/rec/transcript.html" ||
      fail "tarvo-run flood-crash $run: the note is not grey"
  fi
done
echo "tarvo-run flood-crash: a note of dropped output in $noted of 10 runs"
run_terminal flood-crash
[ "$status" = 139 ] || fail "terminal flood-crash: status $status, expected 139"
flood_kept "$work/terminal.out" || fail "terminal flood-crash: standard output lost lines written before the crash"

# A crash while another thread draws: 139, never 0.
export ROW=draw-crash
for run in $(seq 1 20); do
  launch_window "^Console Window$" "$program" || { fail "draw-crash $run: no console window"; continue; }
  wait_until 10 shown_has -F "$prompt" || true
  xdotool key Return || true
  wait_for_exit 20
  [ "$status" = 139 ] || fail "window draw-crash $run: status $status, expected 139"
  run_headless draw-crash
  [ "$status" = 139 ] || fail "tarvo-run draw-crash $run: status $status, expected 139"
done

finish endings
