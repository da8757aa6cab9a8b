#!/usr/bin/env bash
# Builds the Debian packages (libtarvo-dev with the documentation site, and
# tarvo-tools) in build-package/ through the preset package, and checks them
# by unpacking them and building a program against them. Prints their paths.
# CMAKE_BUILD_PARALLEL_LEVEL sets the job count (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

build=build-package
# The same commit gives the same packages: dates come from its commit time unless set.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
cmake --preset package -DTARVO_WERROR="${TARVO_WERROR:-OFF}" >/dev/null
cmake --build --preset package -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
bash tests/package/deb_test.sh "$build" "$build"
ls "$build"/*.deb
