#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds a user's program
# against it, once with pkg-config and once with find_package.
set -euo pipefail
build_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
for f in bin/quillet lib/libtarvo.a lib/console-stubs.o include/tarvo/vector.h \
         include/tarvo/private/vectorimpl.h lib/pkgconfig/tarvo.pc lib/cmake/Tarvo/TarvoConfig.cmake; do
  [ -e "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
g++ -o "$work/hello-pc" "$here/hello.cpp" $(pkg-config --cflags --libs tarvo)
out=$(cd "$work" && NOCONSOLE=1 ./hello-pc)
[ "$out" = "hello 9 1" ] || { echo "pkg-config build printed: $out"; exit 1; }

cmake -S "$here/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null
out=$(cd "$work" && NOCONSOLE=1 ./consumer/hello)
[ "$out" = "hello 9 1" ] || { echo "find_package build printed: $out"; exit 1; }

# Both builds carry what a failure's places need: the failing line is shown.
fail_line=$(grep -n "// fails here" "$here/hello.cpp" | cut -d: -f1)
for program in hello-pc consumer/hello; do
  err=$(cd "$work" && HELLO_FAIL=1 NOCONSOLE=1 "./$program" 2>&1 >/dev/null) || true
  grep -q -x -F "  in Main() at $here/hello.cpp:$fail_line" <<<"$err" ||
    { echo "$program shows no place of its failure: $err"; exit 1; }
done

# Without NOCONSOLE and without a display the program still runs in the terminal.
out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ./hello-pc)
[ "$out" = "hello 9 1" ] || { echo "console run without display printed: $out"; exit 1; }
echo "package ok"
