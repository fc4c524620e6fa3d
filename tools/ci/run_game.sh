#!/usr/bin/env bash
# Builds the game and starts it: in a window when a display is there, headless otherwise.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/ci/install_deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target vornelle
exec build/release/vornelle "$@"
