#!/usr/bin/env bash
# Makes the Debian package of a build (or takes one already made), unpacks it
# into a throw-away root with dpkg -x and builds a user's program against
# that root, by pkg-config and by find_package; then builds and runs the
# sound example from the installed examples with the sounds it ships.
# usage: deb_test.sh BUILD_DIR [PACKAGE.deb]
set -euo pipefail
build_dir=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

deb=${2:-}
if [ -z "$deb" ]; then
  cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
  deb=$(ls "$work"/pkg/tarvo_*_amd64.deb)
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
[ "$(basename "$deb")" = "tarvo_${version}_amd64.deb" ] || fail "package file named $(basename "$deb")"

# The run-time and development packages a user's program needs are declared.
depends=$(dpkg-deb -f "$deb" Depends)
for p in g++ libqt6widgets6 qt6-base-dev libsdl2-2.0-0 libsdl2-dev libsndfile1 libsndfile1-dev fonts-dejavu-core pkg-config; do
  tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$p" || fail "Depends lacks $p: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = tarvo ] || fail "package name $(dpkg-deb -f "$deb" Package)"

root=$work/root
dpkg -x "$deb" "$root"
expected=(usr/lib/libtarvo.a usr/lib/console-stubs.o usr/include/tarvo/vector.h
  usr/include/tarvo/private/vectorimpl.h usr/include/tarvo/gwindow.h usr/lib/pkgconfig/tarvo.pc
  usr/lib/cmake/Tarvo/TarvoConfig.cmake usr/bin/quillet usr/bin/lexicon-compile
  usr/share/doc/tarvo/examples/console/guess.cpp usr/share/doc/tarvo/examples/sound/Sounds/chord.wav)
if grep -q '^TARVO_BUILD_DOCS:BOOL=ON' "$build_dir/CMakeCache.txt"; then
  expected+=(usr/share/doc/tarvo/html/index.html)
fi
for f in "${expected[@]}"; do
  [ -e "$root/$f" ] || fail "package lacks /$f"
done
leftovers=$(cd "$root" && find . -path ./usr -prune -o -print | grep -vx '\.' || true)
[ -z "$leftovers" ] || fail "package installs outside /usr: $leftovers"
# tarvo.pc lands where pkg-config looks without PKG_CONFIG_PATH.
tr : '\n' <<<"$(pkg-config --variable pc_path pkg-config)" | grep -qx /usr/lib/pkgconfig ||
  fail "/usr/lib/pkgconfig is not in pkg-config's own search path"
[ "$failures" = 0 ] || exit "$failures"

export NOCONSOLE=1
export PKG_CONFIG_PATH=$root/usr/lib/pkgconfig
g++ -o "$work/hello-pc" "$here/hello.cpp" $(pkg-config --cflags --libs tarvo) 2>"$work/cc.err" ||
  fail "pkg-config build: $(cat "$work/cc.err")"
[ -x "$work/hello-pc" ] && { out=$("$work/hello-pc"); [ "$out" = "hello 9 1" ] || fail "pkg-config build printed: $out"; }

cmake -S "$here/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$root/usr" >"$work/consumer.log" 2>&1 &&
  cmake --build "$work/consumer" >>"$work/consumer.log" 2>&1 || fail "find_package build: $(tail -20 "$work/consumer.log")"
[ -x "$work/consumer/hello" ] && { out=$("$work/consumer/hello"); [ "$out" = "hello 9 1" ] || fail "find_package build printed: $out"; }

# The installed sound example, built where a student would copy it.
cp -r "$root/usr/share/doc/tarvo/examples/sound" "$work/sound"
g++ -o "$work/sound/player" "$work/sound/player.cpp" $(pkg-config --cflags --libs tarvo) 2>"$work/cc.err" ||
  fail "building the installed sound example: $(cat "$work/cc.err")"
if [ -x "$work/sound/player" ]; then
  out=$(cd "$work/sound" && SDL_AUDIODRIVER=dummy ./player 2>&1 | tail -1)
  [ "$out" = "Done." ] || fail "installed sound example ended with: $out"
fi

# The packaged word-list compiler works from the root.
printf 'cat\ndog\n' >"$work/words.txt"
"$root/usr/bin/lexicon-compile" "$work/words.txt" "$work/words.dat" >/dev/null || fail "packaged lexicon-compile"
[ -s "$work/words.dat" ] || fail "packaged lexicon-compile wrote nothing"

[ "$failures" = 0 ] && echo "package $(basename "$deb"): all checks passed"
exit "$failures"
