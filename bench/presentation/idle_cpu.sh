#!/usr/bin/env bash
# idle_cpu.sh BUILD_DIR: CPU of idle screens of UI controls in a real window (Xvfb), as a share
# of one core: (utime + stime) / wall time over 10 s once the screen has settled.
#  - Giris after its connectivity probe failed (the probe address is a closed loopback port)
#  - AnaMenu
# with the default renderer (SDL's software renderer writing to X directly) and with the setting
# "renderer": "accelerated" (under Xvfb: GL on Mesa's llvmpipe).
source "$(dirname "$0")/common.bash"
bench_init "$@"

secs=${PZ_BENCH_IDLE_SECONDS:-10}
hz=$(getconf CLK_TCK)

# idle NAME SETTLE_PATTERN ARGS...: starts the game, waits for the screen to settle, measures.
idle() {
  local name=$1 pattern=$2 log="$WORK/$1.log" pid c0 c1 t0 t1
  shift 2
  "$GAME" --window 1280x720 --assets "$REPO/assets" --store "$WORK/$name.db" --log "$log" "$@" \
    >/dev/null 2>&1 &
  pid=$!
  XS_PIDS+=("$pid")
  if [ -n "$pattern" ]; then
    xs_wait_log "$log" "$pattern" 15 || { echo "idle_cpu: $name never logged '$pattern'" >&2; cat "$log" >&2; exit 1; }
  fi
  sleep 2  # loading and the first frames are not idle
  c0=$(cpu_ticks "$pid"); t0=$(now_ns)
  sleep "$secs"
  c1=$(cpu_ticks "$pid"); t1=$(now_ns)
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v c=$((c1 - c0)) -v hz="$hz" -v ns=$((t1 - t0)) 'BEGIN {printf "%.3f", (c / hz) / (ns / 1e9)}'
}

both() {  # both LABEL: the two screens under the current environment
  local giris anamenu
  giris=$(PZ_INTERNET_PROBE_URL=http://127.0.0.1:9/health idle Giris "CheckInternet: no connection" --scene Giris)
  figure "idle CPU, Giris after a failed probe, $1" "$giris" cores "<= 0.05"
  anamenu=$(idle AnaMenu "" --scene AnaMenu)
  figure "idle CPU, AnaMenu, $1" "$anamenu" cores "<= 0.05"
}
echo "(each over ${secs} s)"
both default
PZ_RENDERER=accelerated both accelerated
