#!/usr/bin/env bash
# Runs one terminal example with piped input and checks what it prints.
# usage: console_examples_test.sh EXAMPLES_BUILD_DIR NAME
set -euo pipefail
dir=$(realpath "$1")
name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export NOCONSOLE=1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# expect PROGRAM INPUT EXPECTED: the program's whole output for the input.
expect() {
  local out
  out=$(printf '%b' "$2" | "$1" 2>&1) || fail "$1 exited with $? for input '$2'"
  [ "$out" = "$(printf '%b' "$3")" ] || fail "$(basename "$1") for input '$2' printed:
$out
expected:
$(printf '%b' "$3")"
}

case $name in
guess)
  # Guessing every number in turn must end the game on the secret.
  out=$(seq 1 100 | "$dir/console/guess")
  tries=$(sed -n 's/.*You got it in \([0-9]*\) tr.*/\1/p' <<<"$out")
  [ -n "$tries" ] || fail "guess never said the number was found: $(tail -2 <<<"$out")"
  highers=$(grep -o 'Higher\.' <<<"$out" | wc -l)
  [ "$highers" = $((tries - 1)) ] || fail "guess: $highers 'Higher.' before success on try $tries"
  grep -q 'Lower\.' <<<"$out" && fail "guess said Lower. to a guess below the secret"
  # Bad guesses are asked again and not counted; end of input gives up politely.
  out=$(printf 'seven\n0\n101\n-5\n' | "$dir/console/guess")
  [ "$(grep -c 'Please type a whole number from 1 to 100.' <<<"$out")" = 4 ] || fail "guess on bad input: $out"
  grep -q 'Giving up? It was [0-9]*\.' <<<"$out" || fail "guess at end of input: $out"
  ;;
wordfreq)
  expect "$dir/containers/wordfreq" "The cat, the HAT.\nIt's the cat's hat!\n" \
    "Type or paste some text, then an empty line.
    1  cat
    1  cat's
    2  hat
    1  it's
    3  the
5 different words; the most common is \"the\"."
  expect "$dir/containers/wordfreq" "" \
    "Type or paste some text, then an empty line.\nNo words."
  expect "$dir/containers/wordfreq" "123 ... !!\n\nlater words are not read\n" \
    "Type or paste some text, then an empty line.\nNo words."
  ;;
calculator)
  expect "$dir/scanner/calculator" \
    "1 + 2 * 3\n(1 + 2) * 3\n10 - 4 - 3\n2 * -3.5\n1 / 4\n1.5e3 / 3\n\n9 + 9\n" \
    "Type an expression, or an empty line to stop.
> = 7
> = 9
> = 3
> = -7
> = 0.25
> = 500
> "
  expect "$dir/scanner/calculator" "1 / (2 - 2)\n2 +\n(1 + 2\n3 4\n* 5\nx + 1\n7\n" \
    "Type an expression, or an empty line to stop.
> Sorry: division by zero.
> Sorry: the expression stops too early.
> Sorry: a ( has no matching ).
> Sorry: unexpected \"4\".
> Sorry: unexpected \"*\".
> Sorry: unexpected \"x\".
> = 7
> "
  ;;
wordladder)
  # Steps change one letter each, every step is a word, and the ladder is shortest.
  out=$(cd "$dir/lexicon" && printf 'cold\nwarm\nCat\ndog\n' | ./wordladder)
  mapfile -t ladders < <(grep -o '[a-z]* -> .*' <<<"$out")
  [ "${#ladders[@]}" = 2 ] || fail "wordladder printed: $out"
  for i in 0 1; do
    read -ra steps <<<"${ladders[$i]// -> / }"
    for ((s = 1; s < ${#steps[@]}; s++)); do
      a=${steps[s - 1]} b=${steps[s]} diff=0
      for ((c = 0; c < ${#a}; c++)); do [ "${a:c:1}" = "${b:c:1}" ] || diff=$((diff + 1)); done
      [ ${#a} = ${#b} ] && [ "$diff" = 1 ] || fail "wordladder step $a -> $b"
    done
  done
  [[ "${ladders[0]}" == "cold -> "*" -> warm" ]] && [ "$(wc -w <<<"${ladders[0]// -> / }")" = 5 ] ||
    fail "cold to warm: ${ladders[0]}"
  [[ "${ladders[1]}" == "cat -> "*" -> dog" ]] && [ "$(wc -w <<<"${ladders[1]// -> / }")" = 4 ] ||
    fail "cat to dog: ${ladders[1]}"
  out=$(cd "$dir/lexicon" && printf 'cat\nxqzt\ncat\nhorse\nzzzz\n' | ./wordladder)
  grep -q 'Both must be words of the list\.' <<<"$out" || fail "wordladder with a non-word: $out"
  grep -q 'Both words must have the same length\.' <<<"$out" || fail "wordladder with lengths: $out"
  # Without its word list it says how to make one.
  status=0
  out=$(cd "$work" && "$dir/lexicon/wordladder") || status=$?
  grep -q 'The word list words.dat is missing' <<<"$out" || fail "wordladder without words.dat: $out"
  [ "$status" = 1 ] || fail "wordladder without words.dat exited with $status"
  ;;
player)
  # SDL's disk driver writes what would have been heard into a file.
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/heard.raw"
  out=$(cd "$dir/sound" && ./player 2>"$work/player.err") || fail "player exited with $?: $(cat "$work/player.err")"
  [ "$out" = "$(printf 'Playing c\nPlaying e\nPlaying g\nPlaying e\nPlaying c\nPlaying the chord\nDone.')" ] ||
    fail "player printed: $out"
  # Each sound opens the device afresh, so the file holds the last: the chord,
  # 0.8 s of 22050 frames a second, one float each.
  heard=$(stat -c %s "$work/heard.raw" 2>/dev/null || echo 0)
  [ "$heard" -ge 70560 ] || fail "the chord reached the device as $heard bytes, not 70560 or more"
  # Run from a folder without the Sounds folder, it reports the missing sound.
  status=0
  out=$(cd "$work" && "$dir/sound/player" 2>&1) || status=$?
  [ "$status" = 1 ] || fail "player without its sounds exited with $status"
  grep -qF 'Error: Cannot find sound named c.wav.' <<<"$out" || fail "player without its sounds: $out"
  ;;
*)
  echo "no such example case: $name" >&2
  exit 2
  ;;
esac
[ "$failures" = 0 ] && echo "$name: all checks passed"
exit "$failures"
