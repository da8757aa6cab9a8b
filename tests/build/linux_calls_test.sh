#!/usr/bin/env bash
# Calls only Linux has (prctl, /proc/, fopencookie, pthread_getattr_np, RTLD_NEXT, memfd_create, F_SETPIPE_SZ)
# appear in lib/, app/ and tools/ only in the operating-system layer's posix/ and linux/ folders and in files whose
# stem ends in -linux in a backend folder (lib/*/qt/, lib/*/sdl/, lib/*/terminal/) or in tools/tarvo-run/.
# Every mention counts, comments too. `--self-test` checks the scan itself on a made-up tree.
# usage: linux_calls_test.sh SOURCE_DIR | --self-test
set -euo pipefail

linux_only='prctl|/proc/|fopencookie|pthread_getattr_np|RTLD_NEXT|memfd_create|F_SETPIPE_SZ'
allowed='^lib/runtime/os/(posix|linux)/|^(lib/[^/]+/(qt|sdl|terminal)|tools/tarvo-run)/[^/]*-linux\.[^./]+$'

# Prints file:line:text for each Linux-only call under $1 outside the allowed places.
violations() {
  local -a dirs=()
  local dir
  for dir in lib app tools; do
    [ ! -d "$1/$dir" ] || dirs+=("$dir")
  done
  [ "${#dirs[@]}" -gt 0 ] || return 0
  (cd "$1" && find "${dirs[@]}" -ignore_readdir_race \( -name .git -o -exec test -e '{}/CMakeCache.txt' \; \) -prune -o -type f \
      \( -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.h' -o -name '*.hpp' -o -name '*.inl' -o -name '*.mm' \) \
      -print | { grep -vE "$allowed" || true; } | sort |
    while read -r file; do
      grep -HnE "$linux_only" "$file" || true
    done)
}

bad=(
  'lib/console/qt/ConsoleStdio-qt.cpp:FILE* in = fopencookie(nullptr, "r", functions);'
  'lib/runtime/crashreport.cpp:#include <sys/prctl.h>'
  'lib/runtime/os/ospaths.h:// readlink("/proc/self/exe")'
  'lib/runtime/os/win32/ospipes-win32.cpp:fcntl(fd, F_SETPIPE_SZ, size);'
  'lib/graphics/gimage-linux.cpp:int fd = memfd_create("image", 0);'
  'lib/sound/sdl/sound-sdl.cpp:dlsym(RTLD_NEXT, "exit");'
  'lib/console/qt/Console-linux-qt.cpp:prctl(PR_SET_DUMPABLE, 0);'
  'app/quillet-solution.cpp:pthread_getattr_np(pthread_self(), &attributes);'
  'tools/tarvo-run/sandbox.cpp:prctl(PR_SET_PDEATHSIG, SIGKILL);'
  'tools/lexicon-compile/main-linux.cpp:std::ifstream maps("/proc/self/maps");'
)
good=(
  'lib/runtime/os/posix/ospaths-posix.cpp:readlink("/proc/self/exe", path, size);'
  'lib/runtime/os/linux/osthreads-linux.cpp:prctl(PR_SET_NAME, name);'
  'lib/console/qt/ConsoleSystem-qt-linux.cpp:return fopencookie(nullptr, "r", functions);'
  'lib/sound/sdl/soundquiet-sdl-linux.cpp:dlsym(RTLD_NEXT, "exit");'
  'lib/console/terminal/consolepipes-terminal-linux.h:fcntl(fd, F_SETPIPE_SZ, size);'
  'tools/tarvo-run/sandbox-linux.cpp:std::ifstream status("/proc/" + pid + "/status");'
  'tests/console/stdio_test.cpp:prctl(PR_SET_DUMPABLE, 0);'
  'lib/console/qt/ConsoleExit-qt.cpp:static const ExitFunction real = systemExit();'
)
TREE_SCAN_BROKEN="Linux-only calls outside the operating-system layer and the backends' -linux files"
source "$(dirname "$0")/treescan.sh"
tree_scan_main "$@"
