#!/usr/bin/env bash
# cold_start.sh BUILD_DIR: process start to the first drawn frame of the Demo scene in a window
# (Xvfb, 1280×720). The game logs "first frame drawn after N ms" at its first present, counted
# from the process's start; the wall time of a whole one-frame run (start, first frame, quit)
# is printed beside it. Medians of several runs, after one warm-up run for the file cache.
# Two set-ups: the default (SDL's software renderer writing to X directly, no GL) and the
# setting "renderer": "accelerated" (GL; under Xvfb that is Mesa's llvmpipe). Then level 21, whose
# window is shown with its first picture (start to window mapped).
source "$(dirname "$0")/common.bash"
bench_init "$@"

runs=${PZ_BENCH_RUNS:-9}
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
minimum() { printf '%s\n' "$@" | sort -n | head -n1; }

# cold LABEL [SCENE]: runs and prints the figures under the current environment (Demo unless said).
cold() {
  local first=() wall=() i log t0 t1 ms scene=${2:-Demo} target="<= 100 ms"
  [ "$scene" = Demo ] || target="<= 120 ms"
  for i in $(seq 0 "$runs"); do
    log="$WORK/$1-$i.log"
    rm -f "$log"
    t0=$(now_ns)
    "$GAME" --scene "$scene" --window 1280x720 --frames 1 --assets "$REPO/assets" --store "$WORK/save.db" \
      --log "$log" >/dev/null 2>&1
    t1=$(now_ns)
    [ "$i" = 0 ] && continue  # warm-up
    ms=$(sed -n 's/^first frame drawn after \([0-9]*\) ms$/\1/p' "$log" | head -n1)
    [ -n "$ms" ] || { echo "cold_start: the game logged no first frame" >&2; cat "$log" >&2; exit 1; }
    first+=("$ms")
    wall+=($(((t1 - t0) / 1000000)))
  done
  figure "cold start to first frame, $scene, $1 (median)" "$(median "${first[@]}")" ms "$target"
  figure "cold start to first frame, $scene, $1 (best)" "$(minimum "${first[@]}")" ms "$target"
  figure "whole 1-frame run, $scene, $1 (median)" "$(median "${wall[@]}")" ms "none; start to exit"
}

cold default
PZ_RENDERER=accelerated cold accelerated
# A level: the window is shown with its first picture, so this is also start to window mapped.
cold default 21
