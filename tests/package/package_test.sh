#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds a user's program
# against it, once with pkg-config and once with find_package; then links a
# program with console-stubs.o as the README says and runs it in the terminal
# and, with the installed tarvo-run, in the console window.
set -euo pipefail
build_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build_dir/CMakeCache.txt")
backend=$(sed -n 's/^TARVO_BACKEND:STRING=//p' "$build_dir/CMakeCache.txt")

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
for f in bin/quillet "$libdir/libtarvo.a" "$libdir/console-stubs.o" include/tarvo/vector.h \
         include/tarvo/private/vectorimpl.h "$libdir/pkgconfig/tarvo.pc" "$libdir/cmake/Tarvo/TarvoConfig.cmake"; do
  [ -e "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done

export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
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

# The stubs before the library: the settings do nothing and the program works.
g++ -o "$work/stubs-pc" "$here/stubs_program.cpp" "$prefix/$libdir/console-stubs.o" $(pkg-config --cflags --libs tarvo)
printf 'one two\nthree end\n' >"$work/words.txt"
status=0
out=$(cd "$work" && NOCONSOLE=1 ./stubs-pc <words.txt) || status=$?
[ "$out" = "Words? 3 words, the last three" ] || { echo "stubs program, terminal run, printed: $out"; exit 1; }
[ "$status" = 3 ] || { echo "stubs program, terminal run, ended with $status"; exit 1; }
if [ "$backend" = qt ]; then
  status=0
  (cd "$work" && env -u NOCONSOLE -u DISPLAY HOME="$work" "$prefix/bin/tarvo-run" --input words.txt --record run \
    -- ./stubs-pc >/dev/null 2>"$work/run.err") || status=$?
  [ "$status" = 3 ] || { echo "stubs program, console run, ended with $status: $(cat "$work/run.err")"; exit 1; }
  grep -qxF "Words? one two" "$work/run/transcript.txt" &&
    grep -qxF "three end" "$work/run/transcript.txt" &&
    grep -qxF "3 words, the last three" "$work/run/transcript.txt" ||
    { echo "stubs program, console run, showed:"; cat "$work/run/transcript.txt"; exit 1; }
fi
echo "package ok"
