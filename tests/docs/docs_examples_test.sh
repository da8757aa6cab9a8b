#!/usr/bin/env bash
# Every C++ example on the documentation pages compiles against the public
# headers. usage: docs_examples_test.sh SOURCE_DIR [COMPILER]
set -euo pipefail
src=$(realpath "$1")
cxx=${2:-c++}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
includes=()
for module in "$src"/lib/*/; do includes+=(-I "$module"); done
failures=0
for page in "$src"/docs/*.md; do
  # Each ```cpp block becomes one source file.
  awk -v out="$work/$(basename "$page" .md)" '
    /^```cpp$/ { n++; file = out "-" n ".cpp"; copying = 1; next }
    /^```$/ { copying = 0; next }
    copying { print > file }' "$page"
done
for example in "$work"/*.cpp; do
  [ -e "$example" ] || { echo "no examples found on the pages"; exit 1; }
  if ! "$cxx" -std=c++17 -fsyntax-only -Wall -Wextra "${includes[@]}" "$example" 2>"$work/err"; then
    echo "FAIL: the example $(basename "$example") does not compile:" >&2
    cat "$work/err" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ] && echo "$(ls "$work"/*.cpp | wc -l) examples compile"
exit "$failures"
