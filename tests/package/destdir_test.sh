#!/usr/bin/env bash
# Installs the /usr + multiarch release build (release_builds.sh) into a DESTDIR and builds a user's program
# against that tree with its tarvo.pc and with its CMake package.
# usage: destdir_test.sh RELEASE_BUILDS_DIR
set -euo pipefail
out=$1
here=$(cd "$(dirname "$0")" && pwd)
multiarch=$(cat "$out/multiarch")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

DESTDIR=$root cmake --install "$out/first" >"$work/install.log"
lib=usr/lib/$multiarch
for f in "$lib/libtarvo.a" "$lib/console-stubs.o" "$lib/pkgconfig/tarvo.pc" "$lib/cmake/Tarvo/TarvoConfig.cmake" \
         usr/include/tarvo/vector.h usr/bin/quillet; do
  [ -e "$root/$f" ] || fail "missing after install: /$f"
done
[ -e "$root/usr/lib/libtarvo.a" ] && fail "libtarvo.a also in /usr/lib"

export PKG_CONFIG_PATH=$root/$lib/pkgconfig
includedir=$(pkg-config --variable=includedir tarvo)
[ "$(realpath -m "$includedir")" = "$root/usr/include/tarvo" ] || fail "tarvo.pc's includedir is $includedir"
if g++ -o "$work/hello-pc" "$here/hello.cpp" $(pkg-config --cflags --libs tarvo) 2>"$work/cc.err"; then
  got=$(NOCONSOLE=1 "$work/hello-pc")
  [ "$got" = "hello 9 1" ] || fail "pkg-config build printed: $got"
else
  fail "pkg-config build: $(cat "$work/cc.err")"
fi

if cmake -S "$here/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$root/usr" >"$work/consumer.log" 2>&1 &&
   cmake --build "$work/consumer" >>"$work/consumer.log" 2>&1; then
  got=$(NOCONSOLE=1 "$work/consumer/hello")
  [ "$got" = "hello 9 1" ] || fail "find_package build printed: $got"
else
  fail "find_package build: $(tail -20 "$work/consumer.log")"
fi
[ "$failures" = 0 ] && echo "DESTDIR install under /usr/$lib builds programs"
exit "$failures"
