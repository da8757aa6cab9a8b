#!/usr/bin/env bash
# Builds Tarvo and runs every test, through the presets of CMakePresets.json.
#   (none)      preset dev: the tests and benchmarks (build/)
#   --sanitize  preset asan: AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)
#   --terminal  preset terminal: the terminal backend, clang, no Qt or SDL (build-terminal/)
#   --libcxx    preset libcxx: the terminal backend with clang and libc++ (build-libcxx/)
#   --windows   preset windows-terminal: the terminal backend for Windows (MinGW-w64), its tests run
#               under Wine (build-windows/, Wine's prefix inside it)
#   --release   preset release: an optimised build (build-release/)
# Further arguments go to ctest, e.g. `-LE window` (no display needed) or `-L unit`.
# TARVO_WERROR=ON turns warnings into errors (CI sets it); CMAKE_BUILD_PARALLEL_LEVEL sets the
# build's and the tests' job count (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

preset=dev
case "${1:-}" in
  --sanitize) preset=asan; shift ;;
  --terminal) preset=terminal; shift ;;
  --libcxx) preset=libcxx; shift ;;
  --windows) preset=windows-terminal; shift ;;
  --release) preset=release; shift ;;
  -*|"") ;;
  *) echo "usage: $0 [--sanitize | --terminal | --libcxx | --windows | --release] [CTEST_ARGS...]" >&2; exit 2 ;;
esac
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --preset "$preset" -DTARVO_WERROR="${TARVO_WERROR:-OFF}"
cmake --build --preset "$preset" -j "$jobs"
# The tests' temporary files go to a folder of this run. Whatever a test or the
# program it ran leaves there is a fault, so the run fails and names it. (Qt makes
# an empty runtime-USER there when XDG_RUNTIME_DIR is unset; that is not ours.)
tests_tmp=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-tests-XXXXXX")
chmod 1777 "$tests_tmp"  # as /tmp is: some tests run programs as an unprivileged user
status=0
TMPDIR="$tests_tmp" ctest --preset "$preset" -j "$jobs" "$@" || status=$?
if [ "$preset" = windows-terminal ]; then
  # The tests' Wine server stays a little after the last run; it goes now. It
  # kept its socket in a wine-* folder of the tests' TMPDIR, which goes too.
  TMPDIR="$tests_tmp" WINEPREFIX="$PWD/build-windows/wineprefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  find "$tests_tmp" -mindepth 1 -maxdepth 1 -name 'wine-*' -type d -exec rm -rf {} +
fi
find "$tests_tmp" -mindepth 1 -maxdepth 1 -name 'runtime-*' -type d -empty -delete
left=$(find "$tests_tmp" -mindepth 1 -maxdepth 1 -printf '%f\n' | head -20)
if [ -n "$left" ]; then
  echo "The tests left these in their temporary folder $tests_tmp:" >&2
  echo "$left" >&2
  status=1
fi
rm -rf "$tests_tmp"
exit "$status"
