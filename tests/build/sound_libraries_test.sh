#!/usr/bin/env bash
# SDL2 and libsndfile are found through their CMake packages where those are installed and through pkg-config
# else, in any mix, and a program links and runs with what was found; a build that asks for a way that is not
# there stops with a message. libsndfile's CMake package is a stand-in over the system's library.
# usage: sound_libraries_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
n=0

libsndfile=$(pkg-config --variable=libdir sndfile)/libsndfile.so
mkdir -p "$work/packages/lib/cmake/SndFile" "$work/project"
cat >"$work/packages/lib/cmake/SndFile/SndFileConfig.cmake" <<CMAKE
add_library(SndFile::sndfile SHARED IMPORTED)
set_target_properties(SndFile::sndfile PROPERTIES IMPORTED_LOCATION "$libsndfile")
CMAKE
cat >"$work/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(SoundLibraries LANGUAGES CXX)
include("$source_dir/cmake/TarvoSoundLibraries.cmake")
tarvo_find_sound_libraries(\${WAYS})
message(STATUS "found: \${TARVO_SDL2_TARGET} \${TARVO_SNDFILE_TARGET}")
add_executable(play play.cpp)
target_link_libraries(play PRIVATE \${TARVO_SDL2_TARGET} \${TARVO_SNDFILE_TARGET})
CMAKE
cat >"$work/project/play.cpp" <<'CPP'
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <sndfile.h>

#include <cstdio>

int main() {
    SDL_version version;
    SDL_GetVersion(&version);
    std::printf("SDL %d, %s\n", version.major, sf_version_string());
}
CPP

# Each case: name | configure arguments | the targets found, or "fails" with a word of the message.
cases=(
  "SDL2's package, libsndfile by pkg-config (Debian's)||SDL2::SDL2 PkgConfig::SNDFILE"
  "both by pkg-config|-DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON|PkgConfig::SDL2 PkgConfig::SNDFILE"
  "both packages|-DCMAKE_PREFIX_PATH=$work/packages|SDL2::SDL2 SndFile::sndfile"
  "libsndfile's package, SDL2 by pkg-config|-DCMAKE_PREFIX_PATH=$work/packages -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON|PkgConfig::SDL2 SndFile::sndfile"
  "the ways a build asked for|-DCMAKE_PREFIX_PATH=$work/packages -DWAYS=WAYS;PKG;CONFIG|PkgConfig::SDL2 SndFile::sndfile"
  "a package the build had that is gone|-DWAYS=WAYS;PKG;CONFIG|fails SndFile::sndfile"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name arguments expected <<<"$entry"
  read -r -a settings <<<"$arguments"
  build=$work/build-$((++n))
  if cmake -S "$work/project" -B "$build" "${settings[@]}" >"$work/out" 2>&1; then
    found=$(sed -n 's/^-- found: //p' "$work/out")
    if [ "${expected%% *}" = fails ]; then
      echo "FAIL: $name: configured with $found"
      failures=$((failures + 1))
    elif [ "$found" != "$expected" ]; then
      echo "FAIL: $name: found '$found', not '$expected'"
      failures=$((failures + 1))
    elif ! cmake --build "$build" >"$work/out" 2>&1 || ! "$build/play" >"$work/ran" 2>&1 ||
      ! grep -q '^SDL 2, libsndfile' "$work/ran"; then
      echo "FAIL: $name: the program did not build or run: $(tail -5 "$work/out") $(cat "$work/ran" 2>/dev/null)"
      failures=$((failures + 1))
    fi
  elif [ "${expected%% *}" != fails ] || ! grep -qF "${expected#fails }" "$work/out"; then
    echo "FAIL: $name: configure failed: $(grep -A3 'Error' "$work/out" | head -6)"
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ] && echo "sound libraries: found every way"
exit "$failures"
