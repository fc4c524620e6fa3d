#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (root or sudo). Safe to run again.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev libcurl4-openssl-dev
  clang-14 libclang-rt-14-dev xvfb xauth
  xdg-utils
  libvorbis-dev
  libarchive-dev
  python3 python3-numpy python3-pil
  nginx
  libssl-dev
  openssl
)
exec "$(dirname "$0")/apt_install.sh" "${packages[@]}"
