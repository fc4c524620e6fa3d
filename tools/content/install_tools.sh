#!/usr/bin/env bash
# Installs the Debian packages the content builders need (root or sudo). The game's build does not need them.
set -euo pipefail
packages=(
  python3 python3-numpy python3-cairo python3-fonttools
  fluidsynth fluid-soundfont-gm vorbis-tools
  fonts-noto-core fonts-noto-cjk
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
