# The log of events that the desktop test programs write to $INPUT_LOG; needs
# windowsession.sh.
export INPUT_LOG="$work/input.log"

# expect_lines N PATTERN WHAT: waits up to 30 s for N lines of the log matching
# the extended regex.
expect_lines() {
  local count=0
  for _ in $(seq 1 300); do
    count=$(grep -Ec -- "$2" "$INPUT_LOG" 2>/dev/null || true)
    [ "${count:-0}" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "$3: $count lines matching $2, expected $1"
}
expect_line() { expect_lines 1 "$1" "$2"; }  # expect_line PATTERN WHAT

# finish_logged WHAT: finish, with the log shown after a failure.
finish_logged() {
  [ "$failures" = 0 ] || { echo "log:"; cat "$INPUT_LOG"; } >&2
  finish "$1"
}
