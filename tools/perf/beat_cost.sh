#!/usr/bin/env bash
# Instructions per beat-frame of the grid board (tests/fixtures/levels/grid_<N>.json, N auto beats on a
# grid of paths, as the Godot anchor scene), counted with callgrind on a headless `vornelle autoplay`:
# Ir(LONG frames) - Ir(SHORT frames), divided by the frames between, so start-up and shut-down cancel out.
# Printed next to the Godot 3.2 anchor's figures (shared/anchors/godot3/README.txt, table T3).
#
# usage: tools/perf/beat_cost.sh [path/to/vornelle]   (default build/release/vornelle)
# env:   SIZES ("0 24 96 384"), SHORT (200), LONG (1200) frames of 1/60 s
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
exe="${1:-$here/build/release/vornelle}"
sizes="${SIZES:-0 24 96 384}"
short="${SHORT:-200}"
long="${LONG:-1200}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

[ -x "$exe" ] || { echo "beat_cost: no executable at $exe (cmake --preset release && cmake --build build/release)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "beat_cost: valgrind is not installed" >&2; exit 2; }

# Godot 3.2.3 server build, Ir per physics frame (T3): the empty scene and N = 24, 96, 384.
declare -A godot=([0]=20582 [24]=153516 [96]=560731 [384]=2193478)

count() {  # board, frames -> total Ir of the run
  local out="$work/cg.$1.$2"
  valgrind --tool=callgrind --callgrind-out-file="$out" "$exe" autoplay \
    --level "$here/tests/fixtures/levels/grid_$1.json" --timeout "$(echo "scale=6; $2 / 60" | bc)" \
    >/dev/null 2>"$out.log" || true  # the board never ends: autoplay reports no result
  awk '/^(summary|totals):/ {print $2; exit}' "$out"
}

# Every run in parallel: callgrind is single-threaded and slow.
declare -A pids
for n in $sizes; do
  for f in "$short" "$long"; do
    (count "$n" "$f" >"$work/ir.$n.$f") &
  done
done
wait

printf '%6s %14s %14s %14s   %14s %14s\n' N "Ir/frame" "Ir/beat-frame" "net/beat-frame" "Godot Ir/bf" "Godot net/bf"
idle=""
for n in $sizes; do
  a=$(cat "$work/ir.$n.$short"); b=$(cat "$work/ir.$n.$long")
  per=$(( (b - a) / (long - short) ))
  [ "$n" = 0 ] && idle=$per
  if [ "$n" = 0 ]; then
    printf '%6s %14s %14s %14s   %14s %14s\n' "idle" "$per" - - "${godot[0]}" -
    continue
  fi
  gross=$(( per / n ))
  net=-; [ -n "$idle" ] && net=$(( (per - idle) / n ))
  g=${godot[$n]:-}; gg=-; gn=-
  [ -n "$g" ] && gg=$(( g / n )) && gn=$(( (g - ${godot[0]}) / n ))
  printf '%6s %14s %14s %14s   %14s %14s\n' "$n" "$per" "$gross" "$net" "$gg" "$gn"
done
