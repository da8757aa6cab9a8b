#!/usr/bin/env bash
# A graphics program where no display can be reached, in both run modes:
# "Error: initGraphics: Can't create window" on standard error, status 1.
set -uo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
for mode in console terminal; do
  status=0
  if [ "$mode" = terminal ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM NOCONSOLE=1 HOME="$work" \
      "$program" >"$work/out" 2>"$work/err" </dev/null || status=$?
  else
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u NOCONSOLE HOME="$work" \
      "$program" >"$work/out" 2>"$work/err" </dev/null || status=$?
  fi
  [ "$status" = 1 ] || { echo "FAIL: $mode run: status $status" >&2; failures=$((failures + 1)); }
  grep -qx "Error: initGraphics: Can't create window" "$work/err" ||
    { echo "FAIL: $mode run: standard error was: $(cat "$work/err")" >&2; failures=$((failures + 1)); }
done
[ "$failures" = 0 ] && echo "no display: all checks passed"
exit "$failures"
