#!/usr/bin/env bash
# peak_rss.sh BUILD_DIR: peak resident memory (VmHWM):
#  - the Demo scene over 5 s of play (the particles and animations have cycled by then), in a
#    window under Xvfb with the default renderer (software, pixels sent to X directly), in a
#    window with the setting "renderer": "accelerated" (GL: Mesa's llvmpipe under Xvfb, where
#    LLVM alone maps some 55 MB), and headless (the offscreen surface of test runs)
#  - a running flying level: level 21 replaying its recorded run, over its first 15 s (the
#    countdown and 11 s of flight), in a window
#  - the menus: AnaMenu, and LevellerMenu (the busiest scene: 21 level tiles), in a window
source "$(dirname "$0")/common.bash"
bench_init "$@"

# hwm ARGS...: VmHWM in MB over a run of at most PZ_RSS_SECONDS (5) s.
hwm() {
  local pid kb="" k deadline=$((SECONDS + ${PZ_RSS_SECONDS:-5}))
  rm -f "$WORK/save.db"*
  "$GAME" --scene "${PZ_RSS_SCENE:-Demo}" --assets "$REPO/assets" --store "$WORK/save.db" "$@" \
    >/dev/null 2>&1 &
  pid=$!
  XS_PIDS+=("$pid")
  while [ "$SECONDS" -lt "$deadline" ] && kill -0 "$pid" 2>/dev/null; do
    k=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$k" ] && kb=$k
    sleep 0.05
  done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$kb" ] || { echo "peak_rss: no reading of the game's memory" >&2; exit 1; }
  awk -v kb="$kb" 'BEGIN {printf "%.1f", kb / 1024}'
}

figure "peak RSS, Demo, window" "$(hwm --window 1280x720)" MB "<= 40 MB"
figure "peak RSS, Demo, window, accelerated" "$(PZ_RENDERER=accelerated hwm --window 1280x720)" MB "none (setting)"
figure "peak RSS, Demo, headless" "$(hwm --headless --seconds 60)" MB "<= 40 MB"
figure "peak RSS, level 21 flying (recorded run), window" \
  "$(PZ_RSS_SCENE=21 PZ_RSS_SECONDS=15 hwm --window 1280x720 --seed 1 --input "$BENCH_DIR/data/level21.txt")" MB "<= 40 MB"
figure "peak RSS, AnaMenu, window" "$(PZ_RSS_SCENE=AnaMenu hwm --window 1280x720)" MB "<= 40 MB"
figure "peak RSS, LevellerMenu (busiest scene), window" "$(PZ_RSS_SCENE=LevellerMenu hwm --window 1280x720)" MB "<= 40 MB"
