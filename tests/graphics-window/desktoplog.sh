# expect_line PATTERN WHAT: waits up to 10 s for a line of $INPUT_LOG matching
# the extended regex; needs fail() from windowsession.sh.
export INPUT_LOG="$work/input.log"
expect_line() {
  for _ in $(seq 1 100); do
    grep -Eq -- "$1" "$INPUT_LOG" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "$2: no line matching $1"
}
