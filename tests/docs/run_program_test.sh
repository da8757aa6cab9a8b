#!/usr/bin/env bash
# The docs build's runner fails on a program that fails, and on one that
# never reaches its snapshot; it keeps the transcript and the picture of one
# that runs. usage: run_program_test.sh SOURCE_DIR TARVO_RUN SHAPES_PROGRAM
set -uo pipefail
src=$(realpath "$1") tarvo_run=$2 shapes=$3
runner=$src/docs/runs/run-program.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/out" "$work/runs"
failures=0
check() { echo "FAIL: $1" >&2; failures=$((failures + 1)); }

# A program that ends with status 3.
printf '#!/bin/sh\necho broken\nexit 3\n' >"$work/broken"
chmod +x "$work/broken"
if bash "$runner" "$tarvo_run" "$work/broken" broken "$work/out" "$work/runs" 2>"$work/err"; then
  check "a program ending with status 3 passed"
fi
grep -q "status 3" "$work/err" || check "the failure does not name the status: $(cat "$work/err")"

# A snapshot the program never reaches: it ends first.
printf 'snapshot never\n' >"$work/runs/early.events"
if bash "$runner" "$tarvo_run" /bin/true early "$work/out" "$work/runs" 2>"$work/err"; then
  check "a run that ended before its snapshot passed"
fi

# A real window: the transcript and the picture stay.
printf 'click 10 10\n' >"$work/runs/shapes.events"
bash "$runner" "$tarvo_run" "$shapes" shapes "$work/out" "$work/runs" || check "the shapes example did not run"
grep -q "Clicked at 10, 10" "$work/out/shapes.txt" || check "the transcript lacks the click: $(cat "$work/out/shapes.txt")"
grep -q "Program finished" "$work/out/shapes.txt" && check "the transcript keeps the closing prompt"
head -c 4 "$work/out/shapes.png" | grep -q PNG || check "no picture of the window"
exit "$failures"
