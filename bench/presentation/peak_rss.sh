#!/usr/bin/env bash
# peak_rss.sh BUILD_DIR: peak resident memory (VmHWM) of the Demo scene drawn with SDL's
# software renderer, in a window under Xvfb and headless (its offscreen surface), after 5 s of
# play (the particles and animations have cycled by then).
source "$(dirname "$0")/common.bash"
bench_init "$@"

# hwm ARGS...: VmHWM in MB after 5 s of a run.
hwm() {
  local pid kb
  SDL_RENDER_DRIVER=software "$GAME" --scene Demo --assets "$REPO/assets" --store "$WORK/save.db" "$@" \
    >/dev/null 2>&1 &
  pid=$!
  BENCH_PIDS+=("$pid")
  sleep 5
  kb=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$pid/status")
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$kb" ] || { echo "peak_rss: the game exited early" >&2; exit 1; }
  awk -v kb="$kb" 'BEGIN {printf "%.1f", kb / 1024}'
}

figure "peak RSS, Demo, software renderer, window" "$(hwm --window 1280x720)" MB "<= 40 MB"
figure "peak RSS, Demo, software renderer, headless" "$(hwm --headless --frames 100000)" MB "<= 40 MB"
