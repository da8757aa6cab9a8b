#!/usr/bin/env bash
# Builds one commit twice as a packager does: prefix /usr, the multiarch library folder, a fixed
# SOURCE_DATE_EPOCH, in two folders of different names. OUT/first gets the library and the tools, OUT/second
# the library only. The package tests then compare, install and package them.
# usage: release_builds.sh SOURCE_DIR OUT_DIR [CMAKE_ARGS...]
set -euo pipefail
source_dir=$1
out=$2
shift 2
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# 1 March 2024: a one-digit day, which the About text pads with a space.
export SOURCE_DATE_EPOCH=1709251200
rm -rf "$out"
mkdir -p "$out"
for tree in first second; do
  cmake -S "$source_dir" -B "$out/$tree" -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR="lib/$multiarch" \
    -DBUILD_TESTING=OFF -DTARVO_BUILD_BENCH=OFF "$@" >"$out/$tree.log" 2>&1 ||
    { tail -30 "$out/$tree.log"; exit 1; }
  targets=()
  [ "$tree" = second ] && targets=(--target tarvo)
  cmake --build "$out/$tree" -j "$jobs" "${targets[@]}" >>"$out/$tree.log" 2>&1 || { tail -30 "$out/$tree.log"; exit 1; }
done
echo "$SOURCE_DATE_EPOCH" >"$out/epoch"
echo "$multiarch" >"$out/multiarch"
echo "built $out/first and $out/second"
