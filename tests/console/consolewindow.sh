# Helpers of the console window tests; they need tests/common/windowsession.sh.

# bands PNG: one word per line of text in a window shot, naming the colours on
# that line: o black, b blue, r red. A line is a run of rows holding any ink;
# the frame on the left and the scroll bar column on the right are skipped.
bands() {
  convert "$1" -depth 8 txt:- | awk '
    NR == 1 { split($0, h, /[ ,:]+/); width = h[5]; next }
    {
      split($1, xy, /[,:]/); x = xy[1] + 0; y = xy[2] + 0
      if (x < 4 || x >= width - 20) next
      gsub(/[()]/, "", $2); split($2, c, ","); r = c[1] + 0; g = c[2] + 0; b = c[3] + 0
      if (r < 200 || g < 200 || b < 200) ink[y] = 1
      if (r <= 90 && g <= 90 && b <= 90) dark[y] = 1
      else if (b >= 160 && r <= 90 && g <= 90) blue[y] = 1
      else if (r >= 160 && g <= 90 && b <= 90) red[y] = 1
      if (y > last) last = y
    }
    END {
      words = ""; seen = ""
      for (y = 0; y <= last + 1; y++) {
        if (y in ink) { seen = seen (y in dark ? "o" : "") (y in blue ? "b" : "") (y in red ? "r" : ""); inline = 1; continue }
        if (!inline) continue
        inline = 0
        word = (index(seen, "o") ? "o" : "") (index(seen, "b") ? "b" : "") (index(seen, "r") ? "r" : "")
        if (word != "") words = words (words == "" ? "" : " ") word
        seen = ""
      }
      print words
    }'
}

# wait_for_bands EXPECTED: polls shots of the window until its lines' colours match.
wait_for_bands() {
  wait_for_shot "$window" "$1" bands "$work/shot.png" ||
    { fail "${row:+$row: }window lines '$shot_value', expected '$1'"; return 1; }
}

# copied_text: the window's whole text, as Copy puts it on the clipboard.
copied_text() {
  local text=""
  xdotool key ctrl+a ctrl+c
  for _ in $(seq 1 40); do
    text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null; echo x) || true
    [ "$text" != x ] && break
    sleep 0.1
  done
  printf '%s' "${text%x}"
}
