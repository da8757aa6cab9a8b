#!/usr/bin/env bash
# The Qt backend's sources (lib/*/qt/, lib/*/sdl/) compile with libc++, the C++ library of macOS, against the
# system's Qt, SDL2 and libsndfile headers. Only compiled: the system's Qt is built with libstdc++, so nothing
# links or runs.
# usage: qt_libcxx_test.sh CXX SOURCE_DIR
set -uo pipefail
compiler=$1
source_dir=$(realpath "$2")
if ! toolkit=$(pkg-config --cflags Qt6Widgets sdl2 sndfile); then
  echo "FAIL: pkg-config does not find the Qt 6, SDL2 and libsndfile headers"
  exit 1
fi
flags=(-std=c++17 -stdlib=libc++ -fsyntax-only -fPIC -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Werror
  -DQT_NO_KEYWORDS -DQT_NO_FOREACH)
for module in "$source_dir"/lib/*/; do flags+=(-I"${module%/}"); done
read -r -a toolkit_flags <<<"$toolkit"
# The toolkit's headers are not ours to warn about.
for flag in "${toolkit_flags[@]}"; do flags+=("${flag/#-I/-isystem}"); done

mapfile -t sources < <(cd "$source_dir" && ls lib/*/qt/*.cpp lib/*/sdl/*.cpp)
[ "${#sources[@]}" -gt 0 ] || { echo "FAIL: no Qt backend sources under $source_dir/lib"; exit 1; }
failed=0
for source in "${sources[@]}"; do
  if ! out=$("$compiler" "${flags[@]}" "$source_dir/$source" 2>&1); then
    echo "FAIL: $source:"
    echo "$out" | head -20
    failed=$((failed + 1))
  fi
done
echo "${#sources[@]} Qt backend sources compiled with libc++, $failed failed"
[ "$failed" = 0 ]
