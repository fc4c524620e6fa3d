#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; fails when a test fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/ci/install_deps.sh
jobs=$(nproc)

# The committed content must be what tools/content builds from its sources (hashes only, no rendering).
python3 tools/content/check.py
python3 tools/content/tests/test_builders.py
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --test-dir build/ci --output-on-failure -j "$jobs"
# Every level as the game holds it: invariants, its stored hint pauses winning, its hint template.
build/ci/vornelle levels check --jobs "$jobs"

# Fuzz the config parser and table load for a bounded time (clang, its own build dir). The seed corpus is a
# copy of the game's data files, so the run never writes into the tree.
CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNELLE_WERROR=ON \
  -DVORNELLE_FUZZ=ON -DVORNELLE_TESTS=OFF -DVORNELLE_BENCH=OFF >/dev/null
cmake --build build/fuzz --target config_table_fuzz -j "$jobs"
fuzz_corpus=$(mktemp -d)
trap 'rm -rf "$fuzz_corpus"' EXIT
cp data/Resources/Datas/*.txt "$fuzz_corpus"/
if ! build/fuzz/tests/fuzz/config_table_fuzz -max_total_time=45 -max_len=4096 -print_final_stats=1 \
  -artifact_prefix=build/fuzz/ "$fuzz_corpus" >build/fuzz/config_table_fuzz.log 2>&1; then
  tail -n 80 build/fuzz/config_table_fuzz.log
  echo "config_table_fuzz found a failure; the input is saved under build/fuzz/" >&2
  exit 1
fi
grep -E "^(Done|stat::number_of_executed_units)" build/fuzz/config_table_fuzz.log || true
