#!/bin/sh
# wine-run.sh PREFIX WINE PROGRAM [ARGS...]: runs a Windows program under Wine in the prefix
# PREFIX. The prefix is made once; the Wine server, and the system processes it starts with
# it, are started quietly here (under a lock, for runs side by side), so that none of them
# holds the program's output open, and the server outlasts short gaps between runs.
set -e
prefix=$1
wine=$2
shift 2
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= WAYLAND_DISPLAY=
mkdir -p "$(dirname "$prefix")"
(
  flock 9
  # What starts here may outlive this run: it must not keep the lock (9) or the output.
  if [ ! -e "$prefix.ready" ]; then
    "$wine" wineboot --init </dev/null >/dev/null 2>&1 9>&-
    : >"$prefix.ready"
  fi
  # Status 0: no server was running, this one is new.
  if "$(dirname "$wine")/wineserver" -p30 </dev/null >/dev/null 2>&1 9>&-; then
    "$wine" cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$prefix.lock"
exec "$wine" "$@"
