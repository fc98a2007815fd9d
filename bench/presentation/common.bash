# Shared by the presentation benchmarks (sourced; not a benchmark itself): the game binary, a
# fresh Xvfb display of the reference size, scratch files and cleanup of what we start.
set -euo pipefail

BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$BENCH_DIR/../.." && pwd)

# bench_init BUILD_DIR "$@": re-runs the calling script under its own Xvfb display.
bench_init() {
  [ -n "${1:-}" ] || { echo "usage: $(basename "$0") BUILD_DIR" >&2; exit 2; }
  if [ -z "${PZ_BENCH_XVFB:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "bench: xvfb-run is missing (scripts/setup installs it)" >&2; exit 1; }
    PZ_BENCH_XVFB=1 exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x720x24" bash "$0" "$@"
  fi
  BUILD=$(cd "$1" && pwd)
  GAME="$BUILD/bin/pilot-zarvok"
  [ -x "$GAME" ] || { echo "bench: $GAME is missing: build first" >&2; exit 1; }
  WORK=$(mktemp -d)
  BENCH_PIDS=()
  trap bench_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  export SDL_AUDIODRIVER=dummy
  unset SDL_VIDEODRIVER PZ_HEADLESS
}

bench_cleanup() {
  local p
  for p in "${BENCH_PIDS[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${BENCH_PIDS[@]}"; do
    for _ in $(seq 1 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$p" 2>/dev/null || true
  done
  rm -rf "$WORK"
}

# wait_log FILE PATTERN SECONDS
wait_log() {
  local deadline=$((SECONDS + $3))
  while [ "$SECONDS" -lt "$deadline" ]; do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

# cpu_ticks PID: user + system time of a process in clock ticks.
cpu_ticks() {
  local stat rest
  stat=$(cat "/proc/$1/stat")
  rest=${stat##*) }  # the fields after the command name, from "state" (field 3)
  # shellcheck disable=SC2086
  set -- $rest
  echo $(( ${12} + ${13} ))  # fields 14 (utime) and 15 (stime)
}

now_ns() { date +%s%N; }

# figure NAME VALUE UNIT TARGET: one line a figure, with its target.
figure() { printf '%-56s %8s %-6s (target %s)\n' "$1" "$2" "$3" "$4"; }
