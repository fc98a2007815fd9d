#!/usr/bin/env bash
# platform_keys.sh BUILD_DIR: GEZI in a real window; the right arrow held walks the hero right,
# Space makes it jump. The game is closed mid-jump, so the scene dump at exit shows the hero
# both further right and in the air.
source "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
e2e_init "${1:?usage: platform_keys.sh BUILD_DIR}" platform_keys

LOG="$ART/game.log"
DUMP="$ART/dump.json"
"$GAME" --scene GEZI --window 1280x720 --assets "$REPO/assets" --store "$WORK/save.db" \
  --log "$LOG" --dump-scene "$DUMP" >"$ART/stdout.txt" 2>&1 &
pid=$!
XS_PIDS+=("$pid")
e2e_window
wait_log "scene: loaded GEZI" 10 || fail "GEZI did not load"
sleep 0.5
capture "$ART/start.png"

xdotool keydown --window "$WID" Right
sleep 1.5
xdotool key --window "$WID" space
sleep 0.3
capture "$ART/jump.png"
stop_game "$pid" || fail "the game exited with an error"
xdotool keyup Right 2>/dev/null || true

read -r x y < <(python3 - "$DUMP" <<'PY'
import json, sys
for e in json.load(open(sys.argv[1]))["entities"]:
    if e["path"] == "Ninja":
        print(*e["position"])
PY
) || fail "no hero in the dump"
echo "hero at $x $y"
python3 -c "import sys; x, y = map(float, sys.argv[1:]); sys.exit(0 if x > 3.4 else 1)" "$x" "$y" ||
  fail "the hero did not walk right (x $x, it starts at 2.5)"
python3 -c "import sys; x, y = map(float, sys.argv[1:]); sys.exit(0 if y > 3.6 else 1)" "$x" "$y" ||
  fail "the hero is not in the air after Space (y $y, standing is 3.38)"
differs "$ART/start.png" "$ART/jump.png" || fail "the screen did not change"
echo "PASS: the keys walk the hero right and make it jump ($x, $y)"
