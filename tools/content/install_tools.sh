#!/usr/bin/env bash
# Installs the Debian packages the content builders need (root or sudo). The game's build does not need them.
set -euo pipefail
packages=(
  python3 python3-numpy python3-pil python3-cairo python3-fonttools
  fluidsynth fluid-soundfont-gm vorbis-tools
  fonts-noto-core fonts-noto-cjk
)
exec "$(dirname "$0")/../ci/apt_install.sh" "${packages[@]}"
