#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; fails when a test fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/ci/install_deps.sh
jobs=$(nproc)
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --test-dir build/ci --output-on-failure -j "$jobs"
