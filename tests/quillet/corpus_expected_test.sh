#!/usr/bin/env bash
# The corpus's expected outputs are what the plain model of the reader gives:
# each file of corpus-expected/ equals reference_reader.py run on its corpus file,
# so expected files regenerated from quillet's own output would show here.
# usage: corpus_expected_test.sh CORPUS_DIR EXPECTED_DIR
set -uo pipefail
corpus=$1
expected=$2
here=$(dirname "$(realpath "$0")")
if [ ! -d "$corpus" ]; then
  echo "SKIPPED: the JSON test suite corpus is missing (expected at $corpus)"
  exit 77
fi
failures=0
checked=0
for data in "$corpus"/*.json; do
  name=$(basename "$data" .json)
  if [ ! -f "$expected/$name.expected" ]; then
    echo "FAIL: $name has no expected output" >&2
    failures=$((failures + 1))
    continue
  fi
  if ! python3 "$here/reference_reader.py" "$data" | cmp -s - "$expected/$name.expected"; then
    echo "FAIL: $name: the expected output differs from the reference model's" >&2
    failures=$((failures + 1))
  fi
  checked=$((checked + 1))
done
for file in "$expected"/*.expected; do
  [ -f "$corpus/$(basename "$file" .expected).json" ] || { echo "FAIL: $file has no corpus file" >&2; failures=$((failures + 1)); }
done
[ "$checked" -gt 0 ] || { echo "FAIL: no corpus files in $corpus" >&2; exit 1; }
[ "$failures" = 0 ] && echo "corpus expected outputs: all match the reference model"
[ "$failures" = 0 ]
