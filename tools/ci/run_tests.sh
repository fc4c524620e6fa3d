#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; fails when a test fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/ci/install_deps.sh
jobs=$(nproc)

# The committed content must be what tools/content builds from its sources (hashes only, no rendering) and keep
# the rules a player would notice (contrast, margins, reachable skins, ...). Debian's python3 has numpy and PIL.
/usr/bin/python3 tools/content/check.py
/usr/bin/python3 tools/content/tests/test_builders.py
/usr/bin/python3 tools/content/tests/test_rules.py
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --test-dir build/ci --output-on-failure -j "$jobs"
# Every level as the game holds it: invariants, its stored hint pauses winning, the rules a player reads it
# by (line sizes, meeting paths, a track each turn, wide winning windows), its hint template, the difficulty curve.
build/ci/vornelle levels check --curve --jobs "$jobs"

# Fuzz each parser for a bounded time (clang, its own build dir). Each line: target, largest input, seed files
# from the shipped data; the seeds are copied to a temporary folder, so a run never writes into the tree.
fuzz_targets=(
  "config_table_fuzz 4096 data/Resources/Datas/*.txt"
  "music_pack_fuzz 65536 data/AssetBundles/0.1.3/AssetBundles/bass data/AssetBundles/0.1.3/AssetBundles/driftwood"
  "wav_decoder_fuzz 4096 tests/platform/audio/data/*.wav"
  "ogg_decoder_fuzz 16384 data/Resources/Sounds/SFX/*.ogg tests/platform/audio/data/*.ogg"
  "level_prefab_fuzz 65536 tests/fixtures/levels/*.json data/Resources/Prefabs/Levels/Level_1*.json"
)
# The newest clang on PATH with its fuzzer runtime (tools/ci/install_deps.sh installs clang-14).
fuzz_cxx=$(compgen -c clang++- | grep -E '^clang\+\+-[0-9]+$' | sort -t- -k2 -n | tail -n 1 || true)
fuzz_cxx=${fuzz_cxx:-clang++}
CC=${fuzz_cxx/clang++/clang} CXX=$fuzz_cxx cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORNELLE_WERROR=ON -DVORNELLE_FUZZ=ON -DVORNELLE_TESTS=OFF -DVORNELLE_BENCH=OFF >/dev/null
fuzz_names=()
for line in "${fuzz_targets[@]}"; do fuzz_names+=("${line%% *}"); done
cmake --build build/fuzz --target "${fuzz_names[@]}" -j "$jobs"
fuzz_corpus=$(mktemp -d)
trap 'rm -rf "$fuzz_corpus"' EXIT
# Library leaks we cannot fix are suppressed by name (tests/fuzz/lsan.supp). The targets that run libvorbisfile
# (stripped, no frame pointers) unwind fully at malloc, so that the suppression finds its frame and our own
# frames stay in every leak report; that is slower, so only they do.
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp"
vorbis_targets=" music_pack_fuzz ogg_decoder_fuzz "
for line in "${fuzz_targets[@]}"; do
  read -r name max_len seeds <<<"$line"
  fast_unwind=1
  if [[ $vorbis_targets == *" $name "* ]]; then fast_unwind=0; fi
  mkdir -p "$fuzz_corpus/$name"
  # shellcheck disable=SC2086  # the seed globs expand here
  cp $seeds "$fuzz_corpus/$name"/
  if ! ASAN_OPTIONS="fast_unwind_on_malloc=$fast_unwind" "build/fuzz/tests/fuzz/$name" -max_total_time=45 \
    -max_len="$max_len" -print_final_stats=1 -artifact_prefix=build/fuzz/ "$fuzz_corpus/$name" \
    >"build/fuzz/$name.log" 2>&1; then
    tail -n 80 "build/fuzz/$name.log"
    echo "$name found a failure; the input is saved under build/fuzz/" >&2
    exit 1
  fi
  grep -E "^(Done|stat::number_of_executed_units)" "build/fuzz/$name.log" || true
done
