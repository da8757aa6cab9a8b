#!/usr/bin/env bash
# Installs the Debian packages needed to build, run, test and benchmark Tarvo.
# Idempotent: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang dpkg-dev binutils
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev
  libsdl2-dev libsndfile1-dev
  xvfb xdotool xclip x11-utils xterm imagemagick
  weston qt6-wayland
  fonts-dejavu-core fonts-liberation2 fonts-wqy-microhei
  libnss-wrapper
  alacritty sakura libgl1-mesa-dri
  wamerican jq time rapidjson-dev libsimdjson-dev
  clang libclang-rt-14-dev libc++-dev libc++abi-dev googletest
  g++-mingw-w64-x86-64-posix wine64
  sound-theme-freedesktop
  doxygen doxygen-awesome-css
  python3
  libdw-dev libunwind8 gdb
  slurm-wlm munge
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
