#!/usr/bin/env bash
# Builds Tarvo and runs every test.
#   --sanitize  the build and the tests use AddressSanitizer and
#               UndefinedBehaviorSanitizer (in build-asan/)
#   --terminal  the terminal backend, built with clang and without Qt or SDL
#               (in build-terminal/)
# TARVO_WERROR=ON turns warnings into errors (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

build=build
flags=(-DBUILD_TESTING=ON -DTARVO_BUILD_BENCH=ON)
case "${1:-}" in
  --sanitize)
    build=build-asan
    flags=(-DBUILD_TESTING=ON -DTARVO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # A console run ends through its exit handlers, so the leak check runs at every end of a windowed program.
    export LSAN_OPTIONS=suppressions=$PWD/tests/console/toolkit-leaks.supp:print_suppressions=0
    ;;
  --terminal)
    build=build-terminal
    flags=(-DBUILD_TESTING=ON -DTARVO_BACKEND=terminal -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
           -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
    ;;
  "") ;;
  *) echo "usage: $0 [--sanitize | --terminal]" >&2; exit 2 ;;
esac
flags+=(-DTARVO_WERROR="${TARVO_WERROR:-OFF}")
jobs=$(nproc)
cmake -S . -B "$build" "${flags[@]}"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
