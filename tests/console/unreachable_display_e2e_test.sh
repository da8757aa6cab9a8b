#!/usr/bin/env bash
# A console program whose WAYLAND_DISPLAY or DISPLAY names no server that
# answers runs in the terminal: its dialogue on standard output, status 0.
set -uo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
mkdir -m 700 "$work/runtime"
# A socket file left behind by a compositor that is gone.
perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Local => $ARGV[0], Listen => 1) or die' "$work/runtime/wayland-stale"
# An X display number with no server: the first free one from 90.
free=90
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

cases=(
  "no compositor of that name|WAYLAND_DISPLAY=wayland-none"
  "socket file of a compositor that is gone|WAYLAND_DISPLAY=wayland-stale"
  "absolute socket path that is missing|WAYLAND_DISPLAY=$work/runtime/nothing"
  "no runtime folder to find the socket in|WAYLAND_DISPLAY=wayland-stale XDG_RUNTIME_DIR="
  "local X display without a server|DISPLAY=:$free"
  "TCP X display that refuses|DISPLAY=127.0.0.1:$free"
  "both unreachable|WAYLAND_DISPLAY=wayland-stale DISPLAY=:$free"
)
expected=$'Your name? out:Ann\nAgain? out:Bo'
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  read -r -a settings <<<"${entry#*|}"
  status=0
  printf 'Ann\nBo\n' | env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u NOCONSOLE HOME="$work" \
    XDG_RUNTIME_DIR="$work/runtime" "${settings[@]}" timeout 20 "$program" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 0 ] || { echo "FAIL: $name: status $status; $(head -3 "$work/err")" >&2; failures=$((failures + 1)); }
  [ "$(cat "$work/out")" = "$expected" ] ||
    { echo "FAIL: $name: standard output was: $(cat "$work/out")" >&2; failures=$((failures + 1)); }
  grep -q "err:Ann" "$work/err" || { echo "FAIL: $name: standard error was: $(cat "$work/err")" >&2; failures=$((failures + 1)); }
done
[ "$failures" = 0 ] && echo "unreachable displays: all checks passed"
exit "$failures"
