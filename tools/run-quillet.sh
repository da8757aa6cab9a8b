#!/usr/bin/env bash
# Builds quillet and runs it on examples/quillet-data.txt: in the console
# window when a display is available, otherwise in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target quillet >/dev/null
cd build/app
exec ./quillet "$@"
