# Starts a private Xvfb on a display it picks itself and exports DISPLAY;
# stop_xvfb ends it. Xvfb claims the display number atomically, so window
# tests running side by side never share a server. It does not reset when its
# last client goes, so the programs under test can come and go.
start_xvfb() {
  local handshake
  handshake=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$handshake" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 300); do
    if grep -q '^[0-9][0-9]*$' "$handshake" 2>/dev/null; then
      export DISPLAY=":$(head -1 "$handshake")"
      rm -f "$handshake"
      for _ in $(seq 1 100); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.1
      done
      break
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$handshake"
  kill "$xvfb_pid" 2>/dev/null || true
  echo "could not start Xvfb" >&2
  return 1
}

stop_xvfb() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  return 0
}
