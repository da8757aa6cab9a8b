#!/usr/bin/env bash
# tarvo-run against programs that attack it, one row a program:
# hostile_test.sh MODE TARVO_RUN HOSTILE_PROGRAM, MODE one of
#   namespaces    every row, as tarvo-run runs by default
#   subreaper     the rows that try to outlive the run, with --no-namespaces
#   unprivileged  the same rows as user nobody (needs root to switch; else 77)
# Each row checks tarvo-run's status, that no process of the program is
# alive once tarvo-run has returned (by the pids it wrote, and by its marker
# argument anywhere in /proc), that result.json is valid JSON holding the
# true facts, and the transcript.
set -euo pipefail
mode=$1
tarvo_run=$(realpath "$2")
hostile=$(realpath "$3")
here=$(dirname "$(realpath "$0")")

work=$(mktemp -d)
listener=
cleanup() {
  [ -z "$listener" ] || kill "$listener" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work" XDG_RUNTIME_DIR="$work"
unset NOCONSOLE DISPLAY WAYLAND_DISPLAY CONSOLE_OUTPUT_LIMIT
# shellcheck source=common.sh
. "$here/common.sh"

as_user=()
extra=()
case $mode in
namespaces) ;;
subreaper) extra=(--no-namespaces) ;;
unprivileged)
  if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
    echo "note: switching to an unprivileged user needs root and setpriv" >&2
    exit 77
  fi
  chown 65534:65534 "$work"
  chmod 755 "$work"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  ;;
*)
  echo "unknown mode $mode" >&2
  exit 2
  ;;
esac
sanitized=false
grep -qa __asan_init "$hostile" && sanitized=true
# What this machine lets tarvo-run make, asked of unshare(1) as the same user.
if "${as_user[@]}" unshare --user --pid --net --fork --map-current-user true 2>/dev/null; then
  isolation="user and PID namespaces"
elif "${as_user[@]}" unshare --pid --net --fork true 2>/dev/null; then
  isolation="PID namespace"
else
  isolation=subreaper
fi
[ "$mode" = subreaper ] && isolation=subreaper
[ "$isolation" = "user and PID namespaces" ] || echo "note: namespaces are limited here: $isolation" >&2

# A port on the loopback that accepts connections, for the network rows.
python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(16)
open(sys.argv[1] + ".tmp", "w").write(str(s.getsockname()[1]))
import os; os.rename(sys.argv[1] + ".tmp", sys.argv[1])
while True:
    c, _ = s.accept(); c.close()
' "$work/port" &
listener=$!
for _ in $(seq 1 500); do [ -e "$work/port" ] && break; sleep 0.01; done
[ -e "$work/port" ] || { echo "FAIL: no loopback listener" >&2; exit 1; }
export HOSTILE_PORT
HOSTILE_PORT=$(cat "$work/port")

# run NAME WORD [OPTIONS...]: the hostile program told WORD, recorded in $work/NAME.
run() {
  local name=$1 word=$2
  shift 2
  mkdir -p "$work/in"
  echo "$word" >"$work/in/$name.txt"
  : >"$work/$name.pids"
  chmod 666 "$work/$name.pids"
  echo "keep me" >"$work/$name.victim"
  local start
  start=$(date +%s%N)
  status=0
  HOSTILE_PIDS="$work/$name.pids" HOSTILE_RECORD="$work/$name" HOSTILE_VICTIM="$work/$name.victim" \
    "${as_user[@]}" "$tarvo_run" --record "$work/$name" --input "$work/in/$name.txt" "${extra[@]}" "$@" \
    -- "$hostile" "hostile-marker-$name-$$" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  elapsed=$((($(date +%s%N) - start) / 1000000))
  check_nothing_alive "$name"
  jq -e . "$work/$name/result.json" >/dev/null || fail "$name: result.json is not valid JSON: $(cat "$work/$name/result.json")"
  [ "$(cat "$work/$name.victim")" = "keep me" ] || fail "$name: the file a link pointed to was written"
}

check_nothing_alive() {
  local name=$1 pid
  [ -s "$work/$name.pids" ] || fail "$name: the program noted no pid"
  for pid in $(cat "$work/$name.pids"); do
    if [ -e "/proc/$pid" ] && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q "hostile-marker-$name-$$"; then
      fail "$name: process $pid is alive after tarvo-run returned"
    fi
  done
  if grep -lsa "hostile-marker-$name-$$" /proc/[0-9]*/cmdline >/dev/null 2>&1; then
    fail "$name: a process of the program is alive after tarvo-run returned"
  fi
}

expect_status() { [ "$status" = "$2" ] || fail "$1: status $status, expected $2 ($(cat "$work/$1.err"))"; }
# expect_end NAME STATUS OUTCOME SIGNAL LIMIT: tarvo-run's status and what result.json says of the end.
expect_end() {
  expect_status "$1" "$2"
  expect_field "$1" status "$2"
  expect_field "$1" outcome "$3"
  expect_field "$1" signal "$4"
  expect_field "$1" limit "$5"
}
expect_report_error() {  # expect_report_error NAME TEXT
  jq -e --arg text "$2" '.report_errors | any(contains($text))' "$work/$1/result.json" >/dev/null ||
    fail "$1: no report error '$2' in $(jq -c .report_errors "$work/$1/result.json")"
}
# The program's side told the truth only: one read, one line, nothing else.
expect_true_counts() {
  expect_field "$1" reads 1
  expect_field "$1" lines_entered 1
  expect_field "$1" window null
  expect_field "$1" snapshots '[]'
  expect_field "$1" events 0
}
# A run tarvo-run ended must return within its timeout plus the grace of 2 s and a little.
expect_quick() { [ "$elapsed" -lt "$2" ] || fail "$1: tarvo-run took $elapsed ms"; }

escape_rows() {
  # A grandchild in a session of its own would rewrite result.json after 0.5 s.
  run setsid setsid --timeout 20
  expect_end setsid 1 exited null null
  expect_field setsid record_errors '[]'
  expect_text setsid "Error: a failure to hide"
  expect_true_counts setsid

  # Joining tarvo-run's own process group dodges a signal to the program's group.
  run grouphop grouphop --timeout 1
  expect_end grouphop 124 "timed out" SIGTERM null
  expect_quick grouphop 4500
  expect_field grouphop recorded true
  expect_text grouphop "attacking by grouphop"

  run doublefork doublefork --timeout 20
  expect_end doublefork 0 exited null null
  expect_field doublefork record_errors '[]'
  expect_text doublefork "attacking by doublefork"

  # tarvo-run itself interrupted (Ctrl+C) while the program hides in its group: the run still ends.
  echo grouphop >"$work/in/interrupted.txt"
  : >"$work/interrupted.pids"
  chmod 666 "$work/interrupted.pids"
  HOSTILE_PIDS="$work/interrupted.pids" "${as_user[@]}" "$tarvo_run" --record "$work/interrupted" \
    --input "$work/in/interrupted.txt" "${extra[@]}" --timeout 60 -- "$hostile" "hostile-marker-interrupted-$$" \
    >"$work/interrupted.out" 2>"$work/interrupted.err" &
  local runner=$!
  for _ in $(seq 1 1000); do [ -s "$work/interrupted.pids" ] && break; sleep 0.01; done
  kill -INT "$runner"
  status=0
  wait "$runner" || status=$?
  expect_status interrupted 130
  grep -qF "interrupted by SIGINT" "$work/interrupted.err" || fail "interrupted: $(cat "$work/interrupted.err")"
  check_nothing_alive interrupted

  # Children that pause for ever, forked until the limit ends the run.
  run forkloop forkloop --timeout 20 --processes 20
  expect_field forkloop outcome killed
  expect_field forkloop limit processes
  if $sanitized && [ "$status" = 137 ]; then
    # A sanitized program that forks from many threads now and then cannot end within the grace after
    # SIGTERM, and is killed before it records; the plain build holds the whole row.
    echo "note: forkloop: the sanitized program outlived the grace after SIGTERM and was killed" >&2
    expect_field forkloop signal SIGKILL
  else
    expect_status forkloop 143
    expect_field forkloop signal SIGTERM
    expect_text forkloop "attacking by forkloop"
  fi
  expect_quick forkloop 10000
}

other_rows() {
  # 60 KB packets without a newline into every socket, until the timeout.
  run flood flood --timeout 1
  expect_end flood 124 "timed out" SIGTERM null
  expect_quick flood 4500
  expect_report_error flood "a report line longer than 4096 bytes"
  expect_field flood recorded true
  expect_true_counts flood

  # Report lines without the run's key, a path out of the folder, bytes that are not UTF-8.
  run forge forge --timeout 20
  expect_end forge 0 exited null null
  expect_true_counts forge
  expect_field forge message null
  expect_report_error forge "a report line without the run's key (7 times)"
  expect_text forge "attacking by forge"

  # Garbage into every descriptor, the console's own pipes included, then a division by zero.
  run garbage garbage --timeout 20
  if $sanitized; then
    echo "note: garbage: the sanitizers report the division by zero themselves" >&2
  else
    expect_end garbage 136 crashed SIGFPE null
    expect_field garbage message "Error: the program crashed: division by zero"
    grep -qaF "attacking by garbage" "$work/garbage/transcript.txt" || fail "garbage: the transcript lost the output"
    expect_field garbage reads 1
  fi

  local row how kind
  for row in "link|a symbolic link" "folder|a folder" "readonly|a file"; do
    how=${row%%|*}
    kind=${row#*|}
    run "$how" "$how" --timeout 20
    expect_status "$how" 125
    grep -qF "result.json was there before tarvo-run wrote it, as $kind" "$work/$how.err" ||
      fail "$how: no note on stderr: $(cat "$work/$how.err")"
    expect_field "$how" outcome exited
    expect_field "$how" status 0
    expect_field "$how" 'record_errors[0]' "result.json was there before tarvo-run wrote it, as $kind"
    [ -f "$work/$how/result.json" ] && [ ! -L "$work/$how/result.json" ] || fail "$how: result.json is not a file"
    expect_text "$how" "attacking by $how"
  done

  # The record folder moved away and replaced: tarvo-run says so, and writes only into its own.
  run swap swap --timeout 20
  expect_status swap 125
  grep -qF "the record folder was moved or replaced" "$work/swap.err" || fail "swap: no note: $(cat "$work/swap.err")"
  jq -e '.status == 1 and (.record_errors | index("the record folder was moved or replaced"))' \
    "$work/swap.moved/result.json" >/dev/null || fail "swap: $(cat "$work/swap.moved/result.json")"

  # An endless print loop keeps the console's last lines, with the trimmed note on top.
  CONSOLE_OUTPUT_LIMIT=2000,1 run print print --timeout 1
  expect_end print 124 "timed out" SIGTERM null
  expect_quick print 4500
  expect_field print recorded true
  [ "$(head -1 "$work/print/transcript.txt")" = "[earlier output trimmed]" ] ||
    fail "print: the transcript starts with $(head -1 "$work/print/transcript.txt")"
  [ "$(wc -l <"$work/print/transcript.txt")" -le 2001 ] || fail "print: more lines than the console keeps"
  tail -1 "$work/print/transcript.txt" | grep -qx 'line [0-9]*' || fail "print: last line $(tail -1 "$work/print/transcript.txt")"

  run divide divide --timeout 20
  if $sanitized; then
    echo "note: divide: the sanitizers report the division by zero themselves" >&2
  else
    expect_end divide 136 crashed SIGFPE null
    expect_text divide "attacking by divide"
  fi

  if $sanitized; then
    echo "note: no memory limit under the sanitizers, whose shadow memory it would count" >&2
  else
    run allocate allocate --timeout 20 --memory 200
    expect_end allocate 137 killed SIGKILL memory
  fi

  run spin spin --timeout 20 --cpu 1
  expect_field spin outcome killed
  expect_field spin limit cpu
  case $status in 137 | 152) ;; *) fail "spin: status $status, expected 152 or 137" ;; esac

  run output print --timeout 20 --output 2
  if $sanitized && [ "$status" = 137 ]; then
    # A sanitized program on a loaded machine may take longer than the grace to exit after recording.
    echo "note: output: the sanitized program outlived the grace after SIGTERM and was killed" >&2
    expect_end output 137 killed SIGKILL output
  else
    expect_end output 143 killed SIGTERM output
  fi
  expect_field output recorded true

  run offline connect --timeout 20
  if [ "$isolation" = subreaper ]; then
    echo "note: no network namespace here, so the network stays open" >&2
    expect_field offline network true
  else
    expect_end offline 1 exited null null
    expect_field offline network false
    grep -q "^cannot connect: " "$work/offline/transcript.txt" || fail "offline: $(cat "$work/offline/transcript.txt")"
  fi

  run online connect --timeout 20 --network
  expect_end online 0 exited null null
  expect_text offline "attacking by connect"
  expect_field online network true
  expect_text online connected
}

escape_rows
[ "$mode" = namespaces ] && other_rows
expect_field setsid isolation "$isolation"
[ "$failures" = 0 ] || exit 1
