#!/usr/bin/env bash
# render_maps.sh LEVELS_DIR OUT_DIR: renders every .tmj with Tiled's tmxrasterizer into OUT_DIR.
set -euo pipefail
levels=${1:?usage: render_maps.sh LEVELS_DIR OUT_DIR}
out=${2:?}
command -v tmxrasterizer >/dev/null || { echo "tmxrasterizer is missing (scripts/setup installs the tiled package)" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
mkdir -p "$out"
n=0
for map in "$levels"/*.tmj; do
  png="$out/$(basename "${map%.tmj}").png"
  rm -f "$png"
  tmxrasterizer --scale 0.25 "$map" "$png" 2>"$out/$(basename "$map").log" || { cat "$out/$(basename "$map").log" >&2; echo "FAIL: Tiled cannot render $map" >&2; exit 1; }
  [ -s "$png" ] || { echo "FAIL: no picture of $map" >&2; exit 1; }
  # A map Tiled opened but drew nothing of is as broken as one it refused.
  colours=$(convert "$png" -format '%k' info:)
  [ "$colours" -gt 8 ] || { echo "FAIL: $map renders blank ($colours colours)" >&2; exit 1; }
  n=$((n + 1))
done
[ "$n" -gt 0 ] || { echo "FAIL: no maps in $levels" >&2; exit 1; }
echo "PASS: $n maps render in Tiled"
