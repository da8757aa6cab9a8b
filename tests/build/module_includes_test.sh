#!/usr/bin/env bash
# lib/console and lib/graphics never include each other; the check itself
# catches every include form in either direction.
set -uo pipefail
here=$(dirname "$0")
lib=$1
check() { bash "$here/module_includes.sh" "$@"; }

if ! check "$lib" console graphics; then
  echo "FAIL: the tree breaks the rule"
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each case: the including file (under a fixture lib) and its include line.
cases=(
  'console/qt/view-qt.cpp|#include "gwindow.h"'
  'console/qt/view-qt.cpp|#include <gwindow.h>'
  'console/stdio.cpp|  #  include   "gbackend.h"'
  'console/stdio.cpp|#include "../graphics/gbackend.h"'
  'console/stdio.cpp|#include "qt/gwindow-qt.h"'
  'graphics/gplatform.cpp|#include "consolebackend.h"'
  'graphics/qt/gtimer-qt.cpp|#include <consolebackend.h>'
  'graphics/qt/gtimer-qt.cpp|#include "../../console/consolebackend.h"'
)
status=0
for entry in "${cases[@]}"; do
  file=${entry%%|*}
  line=${entry#*|}
  fixture=$work/lib
  rm -rf "$fixture"
  mkdir -p "$fixture"/console/qt "$fixture"/graphics/qt "$fixture"/runtime
  touch "$fixture"/console/consolebackend.h "$fixture"/graphics/gwindow.h "$fixture"/graphics/gbackend.h \
    "$fixture"/graphics/qt/gwindow-qt.h "$fixture"/runtime/apphooks.h
  mkdir -p "$(dirname "$fixture/$file")"
  printf '#include "apphooks.h"\n%s\n' "$line" > "$fixture/$file"
  if check "$fixture" console graphics > "$work/out"; then
    echo "FAIL: not caught: $file: $line"
    status=1
  elif ! grep -qF "$file" "$work/out"; then
    echo "FAIL: caught without naming $file: $(cat "$work/out")"
    status=1
  fi
done
[ $status -eq 0 ] && echo "module includes ok"
exit $status
