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
  (cd "$root" && find . -ignore_readdir_race \( -name .git -o -exec test -e '{}/CMakeCache.txt' \; \) -prune -o \
      -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' -o -name '*.hpp' -o -name '*.inl' -o -name '*.mm' \) -print |
    sed 's|^\./||' | grep -vE '^(tests|bench)/|^lib/(.+/)?(qt|sdl)/' | sort |
    while read -r file; do
      grep -HnE "$include_line" "$file" || true
    done)
}

bad=(
  'lib/console/console.cpp:#include <QWidget>'
  'lib/console/consolebackend.h:#include "QtCore/QString"'
  'lib/graphics/terminal/gwindow-terminal.cpp:#  include <SDL2/SDL.h>'
  'app/quillet.cpp:#include<sndfile.h>'
  'tools/tarvo-run/main.cpp:  #include <X11/Xlib.h>'
  'examples/graphics/shapes.cpp:#if __has_include(<QPainter>)'
  'lib/graphics/gwindow.h:#include_next <qpa/qplatformwindow.h>'
)
good=(
  'lib/console/qt/ConsoleWindow-qt.cpp:#include <QWidget>'
  'lib/sound/sdl/sound-sdl.cpp:#include <SDL.h>'
  'tests/console/view_test.cpp:#include <QFontDatabase>'
  'bench/graphics/bench.cpp:#include <QPainter>'
  'lib/containers/queue.h:#include "queue.h"'
  'lib/graphics/gwindow.cpp:#include "qt/gwindow-qt.h"'
  'app/jsonprint.cpp:// #include <QWidget> is not needed here'
)
TREE_SCAN_BROKEN="toolkit headers included outside the backends"
source "$(dirname "$0")/treescan.sh"
tree_scan_main "$@"
