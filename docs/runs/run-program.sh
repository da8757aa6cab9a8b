#!/usr/bin/env bash
# Runs one program headless for the documentation and keeps what it showed.
# usage: run-program.sh TARVO_RUN PROGRAM NAME OUT_DIR RUNS_DIR
# RUNS_DIR/NAME.input is typed, RUNS_DIR/NAME.events played; when the events
# end with a snapshot, that frame is the picture and the program may run on
# until the timeout. Leaves OUT_DIR/NAME.png (when there is a window) and
# OUT_DIR/NAME.txt (the transcript); fails when the program does not run.
set -uo pipefail
tarvo_run=$1 program=$2 name=$3 out=$4 runs=$5
# tarvo-run wants a new record folder; its log and the empty input sit beside it.
work=$out/runs/$name
record=$work/record
rm -rf "$work"
mkdir -p "$work"
input=$runs/$name.input
[ -f "$input" ] || { input=$work/no-input; : >"$input"; }
args=(--virtual-clock --input "$input" --record "$record")
snapshot=""
if [ -f "$runs/$name.events" ]; then
  args+=(--events "$runs/$name.events")
  snapshot=$(awk '$1 == "snapshot" { name = $2 } END { print name }' "$runs/$name.events")
fi
# A program that runs on after its snapshot is stopped soon after it.
if [ -n "$snapshot" ]; then args+=(--timeout 8); else args+=(--timeout 60); fi
"$tarvo_run" "${args[@]}" -- "$program" >"$work/tarvo-run.log" 2>&1
status=$?
fail() {
  echo "docs: $name: $1" >&2
  cat "$work/tarvo-run.log" "$record/transcript.txt" >&2 2>/dev/null
  exit 1
}
picture=$record/window.png
if [ -n "$snapshot" ]; then
  picture=$(jq -r --arg s "$snapshot" '.snapshots[] | select(.name == $s) | .file' "$record/result.json" 2>/dev/null | tail -1)
  [ -n "$picture" ] || fail "the run ended (status $status) before the snapshot \"$snapshot\""
  picture=$record/$picture
  [ "$status" = 0 ] || [ "$status" = 124 ] || fail "the program ended with status $status"
else
  [ "$status" = 0 ] || fail "the program ended with status $status"
fi
# The transcript without the closing prompt, which every console run shows.
sed -e 's/\[Program finished -- Hit RETURN to exit\] *$//' "$record/transcript.txt" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$out/$name.txt"
if [ -f "$picture" ]; then cp "$picture" "$out/$name.png"; else rm -f "$out/$name.png"; fi
exit 0
