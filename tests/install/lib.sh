# Shared by the install and package checks: fail with a message, and run an installed game
# headless from a folder that holds nothing of it.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run_headless GAME_BIN WORK_DIR EXPECTED_ASSETS [GAME ARGS...]
run_headless() {
  local bin=$1 work=$2 expected=$3
  shift 3
  local elsewhere="$work/elsewhere.$RANDOM"
  mkdir -p "$elsewhere" "$work/home"
  rm -f "$work/game.log"
  (cd "$elsewhere" && HOME="$work/home" XDG_DATA_HOME="$work/home/data" SDL_VIDEODRIVER=dummy \
    SDL_AUDIODRIVER=dummy "$bin" --headless --frames 30 --store "$work/save.db" --log "$work/game.log" "$@" \
    >"$work/game.out" 2>&1) || { cat "$work/game.out" >&2; fail "$bin exited with an error"; }
  grep -qxF "assets from $expected" "$work/game.log" ||
    fail "$bin did not take its assets from $expected: $(grep 'assets from' "$work/game.log")"
  grep -q '^state ' "$work/game.out" || fail "$bin ran no frames"
  [ -z "$(ls -A "$elsewhere")" ] || fail "$bin wrote into the folder it was started from: $(ls -A "$elsewhere")"
}
