#!/bin/sh
# wine-run.sh PREFIX WINE PROGRAM [ARGS...]: runs a Windows program under Wine in the prefix
# PREFIX, made once (quietly, under a lock, for runs side by side) before the first run.
set -e
prefix=$1
wine=$2
shift 2
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= WAYLAND_DISPLAY=
if [ ! -e "$prefix.ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -e "$prefix.ready" ]; then
      "$wine" wineboot --init >/dev/null 2>&1
      : >"$prefix.ready"
    fi
  ) 9>"$prefix.lock"
fi
# One server for runs side by side that outlasts short gaps between them (a server that stops
# as a run starts drops it).
"$(dirname "$wine")/wineserver" -p30 </dev/null >/dev/null 2>&1 || true
exec "$wine" "$@"
