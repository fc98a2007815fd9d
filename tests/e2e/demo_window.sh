#!/usr/bin/env bash
# demo_window.sh BUILD_DIR: the Demo scene opens in a real window and answers the mouse.
# A click on the disabled button does nothing; a click on "Değiştir" sets the label (logged and
# seen in the scene dump at exit); the screen shows a drawn scene, not a blank one.
source "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
e2e_init "${1:?usage: demo_window.sh BUILD_DIR}" demo

LOG="$ART/game.log"
DUMP="$ART/dump.json"
"$GAME" --scene Demo --window 1280x720 --assets "$REPO/assets" --store "$WORK/save.db" \
  --log "$LOG" --dump-scene "$DUMP" >"$ART/stdout.txt" 2>&1 &
pid=$!
XS_PIDS+=("$pid")
e2e_window
sleep 0.5  # the first frames

click_ui Demo Canvas/DisabledButton
sleep 1
if grep -q "demo: label set to" "$LOG" 2>/dev/null; then fail "the disabled button answered a click"; fi

click_ui Demo Canvas/ChangeButton
wait_log "demo: label set to Clicked" 5 || fail "clicking Değiştir logged nothing"

sleep 0.3
capture "$ART/screen.png"
n=$(colours "$ART/screen.png")
[ "$n" -gt 50 ] || fail "the captured screen looks blank ($n colours)"

stop_game "$pid" || fail "the game exited with an error"
[ "$(scene_of "$DUMP")" = Demo ] || fail "the dump is not of the Demo scene"
[ "$(text_of "$DUMP" Canvas/Label)" = Clicked ] || fail "the label does not read Clicked at exit"
if grep -q "demo: label set to Disabled" "$LOG"; then fail "the disabled button's action ran"; fi
echo "PASS: Demo answers the mouse ($n colours on screen)"
