#!/usr/bin/env bash
# Makes the Debian packages of a /usr build (or takes those already made in DEB_DIR): libtarvo-dev and
# tarvo-tools. Checks their fields and contents, unpacks both into a throw-away root with dpkg -x and builds a
# user's program against that root by pkg-config (also with console-stubs.o) and by find_package; then builds and
# runs the sound example from the installed examples with the sounds it ships.
# usage: deb_test.sh BUILD_DIR [DEB_DIR]
set -euo pipefail
build_dir=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"; }

deb_dir=${2:-}
if [ -z "$deb_dir" ]; then
  deb_dir=$work/pkg
  cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$deb_dir" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
fi
version=$(cache CMAKE_PROJECT_VERSION)
arch=$(dpkg --print-architecture)
libdir=$(cache CMAKE_INSTALL_LIBDIR)
dev=$deb_dir/libtarvo-dev_${version}_$arch.deb
tools=$deb_dir/tarvo-tools_${version}_$arch.deb
for deb in "$dev" "$tools"; do
  [ -f "$deb" ] || { echo "FAIL: no $(basename "$deb") in $deb_dir: $(ls "$deb_dir")"; exit 1; }
done
[ "$(cache CMAKE_INSTALL_PREFIX)" = /usr ] || fail "the build's prefix is $(cache CMAKE_INSTALL_PREFIX), not /usr"
[ "$libdir" = "lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)" ] || fail "the library goes into $libdir"

# Each package's Depends, one package name a line, and those of them with a version.
names() { tr ',' '\n' | sed 's/^ *//; s/ .*//'; }
dev_depends=$(dpkg-deb -f "$dev" Depends | names)
tools_depends=$(dpkg-deb -f "$tools" Depends | names)
tools_versioned=$(dpkg-deb -f "$tools" Depends | tr ',' '\n' | sed -n 's/^ *\([^ ]*\) (.*/\1/p')
for p in g++ pkg-config qt6-base-dev qt6-qpa-plugins libsdl2-dev libsndfile1-dev fonts-dejavu-core; do
  grep -qxF "$p" <<<"$dev_depends" || fail "libtarvo-dev's Depends lacks $p: $(dpkg-deb -f "$dev" Depends)"
done
# The tools' libraries come from dpkg-shlibdeps, which writes their versions.
for p in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6; do
  grep -qxF "$p" <<<"$tools_versioned" || fail "tarvo-tools' Depends lacks a versioned $p: $(dpkg-deb -f "$tools" Depends)"
done
for p in qt6-qpa-plugins fonts-dejavu-core; do
  grep -qxF "$p" <<<"$tools_depends" || fail "tarvo-tools' Depends lacks $p"
done
grep -E -- '-dev$|^g\+\+$' <<<"$tools_depends" && fail "tarvo-tools depends on development packages"

expected_maintainer=$(cache TARVO_PACKAGE_MAINTAINER)
[ -n "${DEBFULLNAME:-}" ] && [ -n "${DEBEMAIL:-}" ] && expected_maintainer="$DEBFULLNAME <$DEBEMAIL>"
for deb in "$dev" "$tools"; do
  maintainer=$(dpkg-deb -f "$deb" Maintainer)
  [ "$maintainer" = "$expected_maintainer" ] || fail "$(basename "$deb"): Maintainer '$maintainer'"
  grep -qE '^[^<>@]+ <[^<>@ ]+@[^<>@ ]+\.[a-z]+>$' <<<"$maintainer" && ! grep -qi localhost <<<"$maintainer" ||
    fail "$(basename "$deb"): Maintainer '$maintainer' is not a name and an address"
done

# The files each installs, without the leading ./ (listed once: grep -q on a live listing would cut it short).
dev_files=$(dpkg-deb -c "$dev" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||')
tools_files=$(dpkg-deb -c "$tools" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||')
for f in "$libdir/libtarvo.a" "$libdir/console-stubs.o" "$libdir/pkgconfig/tarvo.pc" \
         "$libdir/cmake/Tarvo/TarvoConfig.cmake" include/tarvo/vector.h include/tarvo/private/vectorimpl.h \
         include/tarvo/gwindow.h share/doc/tarvo/examples/console/guess.cpp share/doc/tarvo/examples/sound/Sounds/chord.wav; do
  grep -qxF "usr/$f" <<<"$dev_files" || fail "libtarvo-dev lacks /usr/$f"
done
if [ "$(cache TARVO_BUILD_DOCS)" = ON ]; then
  grep -qxF usr/share/doc/tarvo/html/index.html <<<"$dev_files" || fail "libtarvo-dev lacks the documentation site"
fi
grep '^usr/bin/' <<<"$dev_files" && fail "libtarvo-dev installs programs"
for f in quillet lexicon-compile tarvo-run; do
  grep -qxF "usr/bin/$f" <<<"$tools_files" || fail "tarvo-tools lacks /usr/bin/$f"
done
grep -E '^usr/(include|lib)/' <<<"$tools_files" && fail "tarvo-tools installs library files"
grep -v '^usr/' <<<"$dev_files"$'\n'"$tools_files" && fail "files outside /usr"
# tarvo.pc lands where pkg-config looks without PKG_CONFIG_PATH.
tr : '\n' <<<"$(pkg-config --variable pc_path pkg-config)" | grep -qxF "/usr/$libdir/pkgconfig" ||
  fail "/usr/$libdir/pkgconfig is not in pkg-config's own search path"
[ "$failures" = 0 ] || exit "$failures"

root=$work/root
dpkg -x "$dev" "$root"
dpkg -x "$tools" "$root"
export NOCONSOLE=1
export PKG_CONFIG_PATH=$root/usr/$libdir/pkgconfig
g++ -o "$work/hello-pc" "$here/hello.cpp" $(pkg-config --cflags --libs tarvo) 2>"$work/cc.err" ||
  fail "pkg-config build: $(cat "$work/cc.err")"
[ -x "$work/hello-pc" ] && { out=$("$work/hello-pc"); [ "$out" = "hello 9 1" ] || fail "pkg-config build printed: $out"; }

g++ -o "$work/stubs" "$here/stubs_program.cpp" "$root/usr/$libdir/console-stubs.o" $(pkg-config --cflags --libs tarvo) \
  2>"$work/cc.err" || fail "build with console-stubs.o: $(cat "$work/cc.err")"
[ -x "$work/stubs" ] && { out=$(echo "a b end" | "$work/stubs") || true
  [ "$out" = "Words? 2 words, the last b" ] || fail "program with console-stubs.o printed: $out"; }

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

[ "$failures" = 0 ] && echo "packages $(basename "$dev") and $(basename "$tools"): all checks passed"
exit "$failures"
