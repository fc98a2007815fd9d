#!/usr/bin/env bash
# play_flow.sh BUILD_DIR: a person's way into a level. Started as `make run` starts the game
# (scripts/run-game: the local leaderboard server is up, so the start screen's connectivity
# probe succeeds): Oyna on Giris → Oyna on AnaMenu → level button "1" on LevellerMenu, then a
# few flaps (Space) and taps in the running level. Each click must change the screen; the
# scene dump at exit must be of level "1".
source "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
e2e_init "${1:?usage: play_flow.sh BUILD_DIR}" flow

LOG="$ART/game.log"
DUMP="$ART/dump.json"
# run-game keeps the server's scores and dev codes under XDG_DATA_HOME: keep them in scratch.
XDG_DATA_HOME="$WORK/xdg" bash "$REPO/scripts/run-game" "$BUILD" --window 1280x720 \
  --assets "$REPO/assets" --store "$WORK/save.db" --log "$LOG" --dump-scene "$DUMP" \
  >"$ART/stdout.txt" 2>&1 &
runner=$!
XS_PIDS+=("$runner")
e2e_window
game=$(xdotool getwindowpid "$WID" 2>/dev/null || true)
[ -n "$game" ] || game=$(pgrep -P "$runner" | head -n1 || true)
[ -n "$game" ] || fail "cannot find the game's process"
XS_PIDS=("$game" "${XS_PIDS[@]}")  # the game first: run-game then stops its server

# The probe goes to the local server over loopback: the play button shows within moments.
sleep 1.5
if grep -q "CheckInternet: no connection" "$LOG" 2>/dev/null; then fail "the connectivity probe failed"; fi

step() {  # step NAME SCENE PATH: click a button and wait for the next screen
  point_at "$2" "$3"
  sleep 0.3  # the "before" picture shows the button as hovered
  capture "$ART/$1-before.png"
  click_ui "$2" "$3"
  wait_screen_change "$ART/$1-before.png" "$ART/$1-after.png" 10 || {
    # one more try: a click can land while the previous load is still settling
    click_ui "$2" "$3"
    wait_screen_change "$ART/$1-before.png" "$ART/$1-after.png" 10 || fail "$1: clicking $3 on $2 changed nothing"
  }
  sleep 0.5
}
step 1-giris Giris Canvas/PlayBtn
step 2-anamenu AnaMenu Canvas/OynaBtn
step 3-leveller LevellerMenu Canvas/Levels/1

# In the level: flap and tap as a player does.
for i in 1 2 3 4 5 6; do
  xdotool key space
  sleep 0.3
  if [ $((i % 3)) = 0 ]; then
    xdotool mousemove --window "$WID" 1000 600 click 1  # clear of the panels' buttons
    sleep 0.3
  fi
done
capture "$ART/4-level.png"
n=$(colours "$ART/4-level.png")
[ "$n" -gt 20 ] || fail "the level's screen looks blank ($n colours)"

stop_game "$game"
rc=0
wait "$runner" || rc=$?  # run-game stops the server and passes on the game's exit status
[ "$rc" = 0 ] || fail "the game exited with status $rc"
scene=$(scene_of "$DUMP")
[ "$scene" = 1 ] || fail "the game ended in scene '$scene', not in level 1"
if grep -q "scene load failed" "$LOG"; then fail "a scene failed to load"; fi
echo "PASS: Giris → AnaMenu → LevellerMenu → level 1 ($n colours on the level's screen)"
