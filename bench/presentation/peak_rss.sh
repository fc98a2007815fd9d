#!/usr/bin/env bash
# peak_rss.sh BUILD_DIR: peak resident memory (VmHWM) of the Demo scene drawn by SDL's software
# renderer, over 5 s of play (the particles and animations have cycled by then):
#  - in a window under Xvfb, with the window's pixels sent to X directly
#    (SDL_FRAMEBUFFER_ACCELERATION=0: no GL library is loaded)
#  - in a window with SDL's default framebuffer, which on X11 goes through a GL texture
#    (Mesa's llvmpipe under Xvfb: LLVM alone maps some 55 MB)
#  - headless (the offscreen surface of test runs)
source "$(dirname "$0")/common.bash"
bench_init "$@"

# hwm ARGS...: VmHWM in MB over a run of at most 5 s.
hwm() {
  local pid kb="" k deadline=$((SECONDS + 5))
  SDL_RENDER_DRIVER=software "$GAME" --scene Demo --assets "$REPO/assets" --store "$WORK/save.db" "$@" \
    >/dev/null 2>&1 &
  pid=$!
  BENCH_PIDS+=("$pid")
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

figure "peak RSS, Demo, software, window" "$(SDL_FRAMEBUFFER_ACCELERATION=0 hwm --window 1280x720)" MB "<= 40 MB"
figure "peak RSS, Demo, software, window via GL" "$(hwm --window 1280x720)" MB "<= 40 MB"
figure "peak RSS, Demo, software, headless" "$(hwm --headless --seconds 60)" MB "<= 40 MB"
