#!/usr/bin/env bash
# The console's View menu keys under a private X server: zoom kept in the
# console font file, Find (Ctrl+F) with next, previous and highlights, and
# Save Output As (Ctrl+S). The password database is faked so that the font
# file lives in the scratch home.
source "$(dirname "$(realpath "$0")")/../common/windowsession.sh"
arguments program
source "$here/consolewindow.sh"

wrapper=$(ls /usr/lib/*/libnss_wrapper.so 2>/dev/null | head -1)
[ -n "$wrapper" ] || { echo "FAIL: libnss-wrapper is missing: run tools/install-deps.sh" >&2; exit 1; }
echo "$(id -un):x:$(id -u):$(id -g):tester:$work:/bin/sh" > "$work/passwd"
echo "$(id -gn):x:$(id -g):" > "$work/group"
# Sanitizer runtimes refuse the wrapper's deep binding.
export LD_PRELOAD="$wrapper" NSS_WRAPPER_PASSWD="$work/passwd" NSS_WRAPPER_GROUP="$work/group" NSS_WRAPPER_DISABLE_DEEPBIND=1
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
export CONSOLE_OUTPUT_LIMIT=100,1
font="$work/.consoleFont"
printf 'Courier-12\nsecond line\n' > "$font"

# wait_for_font EXPECTED: waits until the font file holds EXPECTED.
wait_for_font() {
  for _ in $(seq 1 100); do
    [ "$(cat "$font")" = "$1" ] && return 0
    sleep 0.1
  done
  fail "font file holds '$(cat "$font")', expected '$1'"
}
# yellow_pixels: how many pixels of the window show the highlight of matches.
yellow_pixels() {
  import -window "$window" "$work/find.png" && convert "$work/find.png" -depth 8 txt:- | grep -c "(255,230,90)" || true
}

start_xvfb
launch_window "^Console Window$" "$program" || { fail "no console window appeared"; exit 1; }
for _ in $(seq 1 100); do
  copied_text | grep -q "Your line? $" && break
  sleep 0.1
done
xdotool windowfocus --sync "$window"

xdotool key ctrl+equal ctrl+equal
wait_for_font "Courier-14
second line"
xdotool key ctrl+minus
wait_for_font "Courier-13
second line"
xdotool key ctrl+0
for _ in $(seq 1 100); do [ "$(head -1 "$font")" != "Courier-13" ] && break; sleep 0.1; done
reset=$(head -1 "$font")
[[ "$reset" =~ ^Courier-[0-9]+$ ]] || fail "Actual Size left '$reset' in the font file"
xdotool key ctrl+equal
wait_for_font "Courier-$((${reset#Courier-} + 1))
second line"

# Find: typing finds from the end, wrapping to the first match; Return the
# next, Shift+Return the one before; the other matches on screen are highlighted.
[ "$(yellow_pixels)" = 0 ] || fail "matches highlighted before any Find"
import -window "$window" "$work/before-find.png"
xdotool key ctrl+f
# The find bar takes the keyboard as it shows.
wait_for_change "$window" "$work/before-find.png" || fail "no find bar after Ctrl+F"
xdotool type --delay 40 "NEEDLE"
xdotool key Return Return Return shift+Return
for _ in $(seq 1 50); do [ "$(yellow_pixels)" -gt 0 ] && break; sleep 0.1; done
[ "$(yellow_pixels)" -gt 0 ] || fail "the other match on the line is not highlighted"
xdotool key Escape
for _ in $(seq 1 50); do [ "$(yellow_pixels)" = 0 ] && break; sleep 0.1; done
[ "$(yellow_pixels)" = 0 ] || fail "matches still highlighted after the find bar closed"
# The found text is selected: copy it into the input line and send it.
xdotool key ctrl+c ctrl+v Return
for _ in $(seq 1 100); do
  copied_text | grep -q "^got:" && break
  sleep 0.1
done
got=$(copied_text | grep "^got:" || true)
[ "$got" = "got:NeEdLe" ] || fail "Find selected '${got#got:}', expected the third match 'NeEdLe'"

# Save Output As: the kept text, from the trimmed note on.
xdotool key ctrl+s
dialog=""
for _ in $(seq 1 100); do
  dialog=$(xdotool search --onlyvisible --name "^Save Output As$" 2>/dev/null | head -1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "no Save Output As dialog"
if [ -n "$dialog" ]; then
  xdotool windowfocus --sync "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 20 "$work/saved.txt"
  xdotool key Return
  for _ in $(seq 1 100); do [ -s "$work/saved.txt" ] && break; sleep 0.1; done
  expected=""
  for i in $(seq 1 400); do
    case $i in
      350) expected+="Needle one"$'\n' ;;
      380) expected+="needle two, NeEdLe three"$'\n' ;;
      *) expected+="line $i"$'\n' ;;
    esac
  done
  expected+="日本語 中文 한국어"$'\n'"Your line? NeEdLe"$'\n'"got:NeEdLe"$'\n'$'\n'$'\n'"[Program finished -- Hit RETURN to exit] "
  saved=$(cat "$work/saved.txt"; echo x)
  saved=${saved%x}
  note="[earlier output trimmed]"$'\n'
  kept=${saved#"$note"}
  [ "$kept" != "$saved" ] || fail "saved output does not start with the trimmed note: '${saved:0:40}'"
  [ "${#kept}" -gt 500 ] || fail "saved output keeps only ${#kept} characters"
  [ "${expected: -${#kept}}" = "$kept" ] || fail "saved output is not the end of the output: '${kept:0:60}...'"
fi
xdotool windowfocus --sync "$window"
xdotool key Return
wait_for_exit 10
[ "$status" = 0 ] || fail "RETURN after the closing prompt left status '$status'"
exit $((failures > 0))
