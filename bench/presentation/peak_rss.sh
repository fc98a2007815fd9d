#!/usr/bin/env bash
# peak_rss.sh BUILD_DIR: peak resident memory (VmHWM) of every shipped scene in a window under
# Xvfb with the default renderer, at 1280×720 and 1920×1080, for every scene of the build list
# (assets/scenes/build.json; PZ_BENCH_SCENES="21 GEZI" measures only those), as a table (the median of
# PZ_BENCH_RSS_RUNS runs, 3 unless set). Each run lasts PZ_RSS_SECONDS (6) s: the flying levels
# fly their countdown and first seconds (level 21 replays its recorded run), GEZI's platform bot
# walks its first areas, the menus settle. Then the Demo scene with the setting "renderer":
# "accelerated" (GL: Mesa's llvmpipe under Xvfb, where LLVM alone maps some 55 MB) and headless.
XS_SCREEN=1920x1080x24
export XS_SCREEN
source "$(dirname "$0")/common.bash"
bench_init "$@"

runs=${PZ_BENCH_RSS_RUNS:-3}

# hwm SCENE ARGS...: VmHWM in MB over one run of at most PZ_RSS_SECONDS s.
hwm() {
  local scene=$1 pid kb="" k deadline=$((SECONDS + ${PZ_RSS_SECONDS:-6}))
  shift
  rm -f "$WORK/save.db"*
  "$GAME" --scene "$scene" --assets "$REPO/assets" --store "$WORK/save.db" "$@" >/dev/null 2>&1 &
  pid=$!
  XS_PIDS+=("$pid")
  while [ "$SECONDS" -lt "$deadline" ] && kill -0 "$pid" 2>/dev/null; do
    k=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$k" ] && kb=$k
    sleep 0.05
  done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$kb" ] || { echo "peak_rss: no reading of the game's memory in $scene" >&2; exit 1; }
  awk -v kb="$kb" 'BEGIN {printf "%.1f", kb / 1024}'
}

# median SCENE ARGS...: the median of the runs' peaks.
median() {
  local i vals=()
  for i in $(seq 1 "$runs"); do vals+=("$(hwm "$@")"); done
  printf '%s\n' "${vals[@]}" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}

# The scene's arguments: a recorded run where there is one.
scene_args() {
  case $1 in
    21) echo "--seed 1 --input $BENCH_DIR/data/level21.txt" ;;
    GEZI) [ -f "$REPO/tests/hero/data/gezi_first_areas.txt" ] &&
      echo "--seed 1 --input $REPO/tests/hero/data/gezi_first_areas.txt" ;;
    *) echo "--seed 1" ;;
  esac
}

printf '%-34s %12s %12s\n' "peak RSS, window (median of $runs)" "1280x720" "1920x1080"
# Every scene of the build list, in its order.
mapfile -t scenes < <(python3 -c 'import json, sys; [print(s) for s in json.load(open(sys.argv[1]))["scenes"]]' \
  "$REPO/assets/scenes/build.json")
[ -n "${PZ_BENCH_SCENES:-}" ] && read -r -a scenes <<<"$PZ_BENCH_SCENES"
for scene in "${scenes[@]}"; do
  label=$scene
  [ "$scene" = 21 ] && label="21 (recorded run)"
  [ -f "$REPO/assets/scenes/$scene.json" ] || { printf '%-34s %12s\n' "$label" "(no scene)"; continue; }
  # shellcheck disable=SC2046
  small=$(median "$scene" --window 1280x720 $(scene_args "$scene"))
  # shellcheck disable=SC2046
  large=$(median "$scene" --window 1920x1080 $(scene_args "$scene"))
  printf '%-34s %9s MB %9s MB\n' "$label" "$small" "$large"
done
echo "  (targets: <= 40 MB at 1280x720, <= 48 MB at 1920x1080; load average $(cut -d' ' -f1-3 /proc/loadavg))"
figure "peak RSS, Demo, window, accelerated" "$(PZ_RENDERER=accelerated hwm Demo --window 1280x720)" MB "none (setting)"
figure "peak RSS, Demo, headless" "$(hwm Demo --headless --seconds 60)" MB "<= 40 MB"
