# Helpers of the tarvo-run end-to-end scripts; $work is the scratch folder.
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# field DIR NAME: one field of DIR's result.json, as jq prints it.
field() { jq -r ".$2" "$work/$1/result.json"; }
expect_field() {  # expect_field DIR NAME VALUE
  local got
  got=$(field "$1" "$2")
  [ "$got" = "$3" ] || fail "$1: $2 is '$got', expected '$3'"
}
expect_text() {  # expect_text DIR TEXT: the transcript holds the line
  grep -qxF -- "$2" "$work/$1/transcript.txt" || fail "$1: no line '$2' in: $(head -c 2000 "$work/$1/transcript.txt")"
}
