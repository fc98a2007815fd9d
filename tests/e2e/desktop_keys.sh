#!/usr/bin/env bash
# desktop_keys.sh BUILD_DIR: the desktop keys in a real window. On the main menu F11 puts the
# window's fullscreen flag on (read back from the window, logged by the game) and off again,
# and the window keeps working at its size.
source "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
e2e_init "${1:?usage: desktop_keys.sh BUILD_DIR}" desktop_keys

LOG="$ART/game.log"
"$GAME" --scene AnaMenu --window 800x600 --assets "$REPO/assets" --store "$WORK/save.db" \
  --log "$LOG" >"$ART/stdout.txt" 2>&1 &
pid=$!
XS_PIDS+=("$pid")
e2e_window
sleep 0.5

size() { xdotool getwindowgeometry "$WID" | awk '/Geometry/ {print $2}'; }

[ "$(size)" = 800x600 ] || fail "the window starts at $(size), not 800x600"

xdotool key --window "$WID" F11
wait_log "window: fullscreen on" 5 || fail "F11 did not turn the window's fullscreen flag on"
sleep 0.5
# Xvfb has no window manager to resize the window: the window's flag is what shows it.
capture "$ART/fullscreen.png"

xdotool key --window "$WID" F11
wait_log "window: fullscreen off" 5 || fail "a second F11 did not turn the flag off"
sleep 0.5
[ "$(size)" = 800x600 ] || fail "back from fullscreen the window is $(size)"

stop_game "$pid" || fail "the game exited with an error"
echo "PASS: F11 toggles the window's fullscreen flag and back to 800x600"
