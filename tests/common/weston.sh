# A nested Wayland compositor for the window tests: Weston on its X11 backend
# inside the private Xvfb (start_xvfb first), so xdotool drives it. Needs
# windowsession.sh. start_weston exports WAYLAND_SOCKET_NAME; in_wayland runs a
# command as a native Wayland client (no DISPLAY); stop_weston ends it.
weston_pid=""
weston_background=336699

start_weston() {
  WAYLAND_SOCKET_NAME="wayland-tarvo-$$"
  cat >"$work/weston.ini" <<INI
[core]
idle-time=0
[input-method]
path=
[shell]
background-color=0xff$weston_background
panel-position=none
animation=none
startup-animation=none
INI
  weston --backend=x11-backend.so --socket="$WAYLAND_SOCKET_NAME" --width=1024 --height=768 \
    --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
  weston_pid=$!
  end_at_exit "$weston_pid"
  # Ready once the shell has painted its background.
  for _ in $(seq 1 300); do
    if [ -S "$XDG_RUNTIME_DIR/$WAYLAND_SOCKET_NAME" ] && import -window root "$work/weston.png" 2>/dev/null &&
      [ "$(convert "$work/weston.png" -format "%[hex:p{1000,700}]" info: | cut -c1-6)" = "$weston_background" ]; then
      export WAYLAND_SOCKET_NAME
      pointer_into_weston && return 0
      break
    fi
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "could not start weston: $(tail -5 "$work/weston.log")" >&2
  return 1
}

# Weston takes the pointer only once it has entered its window: a window
# mapped under the pointer may never hear of it. So the pointer goes out of
# the window and back in, until Weston draws its cursor there (1000,700).
pointer_into_weston() {
  wait_until 20 pointer_reentered_weston && return 0
  echo "weston never drew the pointer" >&2
  return 1
}
pointer_reentered_weston() {
  xdotool mousemove 1200 900 mousemove 1000 700
  wait_until 1 weston_drew_pointer
}
weston_drew_pointer() {
  import -window root "$work/weston.png" 2>/dev/null &&
    [ "$(convert "$work/weston.png" -crop 16x24+1000+700 +repage -format %k info:)" -gt 1 ]
}

stop_weston() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  weston_pid=""
  return 0
}

in_wayland() { env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME" "$@"; }

# color_box RRGGBB [RADIUS]: the bounding box "WxH+X+Y" in $work/shot.png of
# the pixels of that colour, keeping only those with RADIUS more of it on
# every side (the mouse pointer's few white pixels then drop out).
color_box() {
  local erode=()
  [ "${2:-0}" -gt 0 ] && erode=(-morphology Erode "Square:$2")
  convert "$work/shot.png" -fill black +opaque "#$1" -fill white -opaque "#$1" "${erode[@]}" \
    -format "%@" info: 2>/dev/null
}
