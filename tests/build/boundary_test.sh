#!/usr/bin/env bash
# Toolkit headers (Qt, SDL, libsndfile, X11) are included only by the backends' qt/ and sdl/ folders under lib/,
# and by tests/ and bench/, which check the backends against the toolkits. Every folder of the tree is scanned
# (build folders aside) and every include form: <...> or "...", spaces after # or before the name,
# __has_include. `--self-test` checks the scan itself on a made-up tree.
# usage: boundary_test.sh SOURCE_DIR | --self-test
set -euo pipefail

toolkit='(Q[A-Za-z]|qpa/|SDL|sndfile|X11/|xcb/)'
include_line="^[[:space:]]*#[[:space:]]*(include|include_next|import)[[:space:]]*[<\"]$toolkit|__has_include[[:space:]]*\\([[:space:]]*[<\"]$toolkit"

# Prints each file:line under $1 that includes a toolkit header outside the allowed folders.
violations() {
  local root=$1
  (cd "$root" && find . \( -name .git -o -exec test -e '{}/CMakeCache.txt' \; \) -prune -o \
      -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' -o -name '*.hpp' -o -name '*.inl' -o -name '*.mm' \) -print |
    sed 's|^\./||' | grep -vE '^(tests|bench)/|^lib/(.+/)?(qt|sdl)/' | sort |
    while read -r file; do
      grep -HnE "$include_line" "$file" || true
    done)
}

self_test() {
  local tree failures=0
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' RETURN
  mkdir -p "$tree/build"
  touch "$tree/build/CMakeCache.txt"
  local -a bad=(
    'lib/console/console.cpp:#include <QWidget>'
    'lib/console/consolebackend.h:#include "QtCore/QString"'
    'lib/graphics/terminal/gwindow-terminal.cpp:#  include <SDL2/SDL.h>'
    'app/quillet.cpp:#include<sndfile.h>'
    'tools/tarvo-run/main.cpp:  #include <X11/Xlib.h>'
    'examples/graphics/shapes.cpp:#if __has_include(<QPainter>)'
    'lib/graphics/gwindow.h:#include_next <qpa/qplatformwindow.h>'
  )
  local -a good=(
    'lib/console/qt/ConsoleWindow-qt.cpp:#include <QWidget>'
    'lib/sound/sdl/sound-sdl.cpp:#include <SDL.h>'
    'tests/console/view_test.cpp:#include <QFontDatabase>'
    'bench/graphics/bench.cpp:#include <QPainter>'
    'build/moc_x.cpp:#include <QObject>'
    'lib/containers/queue.h:#include "queue.h"'
    'lib/graphics/gwindow.cpp:#include "qt/gwindow-qt.h"'
    'app/jsonprint.cpp:// #include <QWidget> is not needed here'
  )
  local entry
  for entry in "${bad[@]}" "${good[@]}"; do
    mkdir -p "$(dirname "$tree/${entry%%:*}")"
    printf '%s\n' "${entry#*:}" >>"$tree/${entry%%:*}"
  done
  local found
  found=$(violations "$tree")
  for entry in "${bad[@]}"; do
    grep -qF "${entry%%:*}:" <<<"$found" || { echo "FAIL: not caught: $entry"; failures=$((failures + 1)); }
  done
  for entry in "${good[@]}"; do
    ! grep -qF "${entry%%:*}:" <<<"$found" || { echo "FAIL: wrongly reported: $entry"; failures=$((failures + 1)); }
  done
  [ "$failures" = 0 ] && echo "boundary scan: every form caught, allowed places passed"
  return "$failures"
}

if [ "${1:-}" = --self-test ]; then
  self_test
  exit
fi
found=$(violations "$1")
if [ -n "$found" ]; then
  echo "toolkit headers included outside the backends:"
  echo "$found"
  exit 1
fi
echo "boundary ok"
