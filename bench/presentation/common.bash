# Shared by the presentation benchmarks (sourced; not a benchmark itself): the game binary, a
# fresh Xvfb display of the reference size, scratch files and cleanup of what we start.
set -euo pipefail

BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$BENCH_DIR/../.." && pwd)

source "$REPO/scripts/xsession.bash"

# bench_init BUILD_DIR "$@": the calling script on its own Xvfb display, the game binary, a
# scratch folder (WORK) and XS_PIDS, whose processes are stopped at exit.
bench_init() {
  [ -n "${1:-}" ] || { echo "usage: $(basename "$0") BUILD_DIR" >&2; exit 2; }
  xs_under_xvfb PZ_BENCH_XVFB "$@"
  BUILD=$(cd "$1" && pwd)
  GAME="$BUILD/bin/pilot-zarvok"
  [ -x "$GAME" ] || { echo "bench: $GAME is missing: build first" >&2; exit 1; }
  xs_start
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
