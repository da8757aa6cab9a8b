#!/usr/bin/env bash
# Builds the release Debian package with the documentation site in
# build-package/ and checks it by unpacking it and building a program
# against it. Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

build=build-package
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVO_BUILD_DOCS=ON -DBUILD_TESTING=OFF -DTARVO_BUILD_BENCH=OFF
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake --build "$build" -j "$jobs"
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/tarvo_*_amd64.deb)
bash tests/package/deb_test.sh "$build" "$deb"
echo "$deb"
