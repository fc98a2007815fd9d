# Shared by the real-window tests (tests/e2e) and the presentation benchmarks
# (bench/presentation), sourced: a fresh Xvfb display of the reference size, a scratch folder,
# and the stopping of every process the script started.

# xs_under_xvfb GUARD_VAR "$@": re-runs the calling script on its own Xvfb display (1280×720, so
# reference pixels are screen pixels; XS_SCREEN sets another, e.g. 1920x1080x24) unless GUARD_VAR
# says it already runs there. -n picks a
# random start so parallel scripts rarely race for a display number.
xs_under_xvfb() {
  local guard=$1
  shift
  [ -n "${!guard:-}" ] && return 0
  command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/setup installs it)" >&2; exit 1; }
  export "$guard=1"
  exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 ${XS_SCREEN:-1280x720x24}" bash "$0" "$@"
}

# xs_start: WORK (a scratch folder) and XS_PIDS (processes to stop at exit), the traps, and an
# environment for a real window with no sound card.
xs_start() {
  WORK=$(mktemp -d)
  XS_PIDS=()
  trap xs_stop_all EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  export SDL_AUDIODRIVER=dummy
  unset SDL_VIDEODRIVER PZ_HEADLESS
}

# xs_stop_all: SIGTERM to every process in XS_PIDS (in order), SIGKILL after 5 s; WORK removed.
xs_stop_all() {
  local p
  for p in "${XS_PIDS[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${XS_PIDS[@]}"; do
    for _ in $(seq 1 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$p" 2>/dev/null || true
  done
  rm -rf "$WORK"
}

# xs_wait_log FILE PATTERN SECONDS: polls a log for a line matching PATTERN.
xs_wait_log() {
  local deadline=$((SECONDS + $3))
  while [ "$SECONDS" -lt "$deadline" ]; do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}
