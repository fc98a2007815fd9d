#!/usr/bin/env bash
# fullscreen_managed.sh BUILD_DIR: F11 on and off under a real window manager, which resizes
# the window (bare Xvfb only flips the flag). Full screen, the screen is drawn edge to edge;
# back in the 960×540 window the screen is drawn as it was before, not a full-screen layout
# cut off by the smaller window.
source "$(dirname "$0")/lib.sh"
command -v openbox >/dev/null || { echo "e2e: openbox is missing (scripts/setup installs it)" >&2; exit 1; }
e2e_need_display "$@"
e2e_init "${1:?usage: fullscreen_managed.sh BUILD_DIR}" fullscreen_managed

openbox >"$ART/openbox.txt" 2>&1 &
XS_PIDS+=("$!")
sleep 0.5

LOG="$ART/game.log"
# The counter: a still screen, so two pictures of it compare.
"$GAME" --scene Zikirmatik --window 960x540 --assets "$REPO/assets" --store "$WORK/save.db" \
  --log "$LOG" >"$ART/stdout.txt" 2>&1 &
pid=$!
XS_PIDS+=("$pid")
e2e_window
sleep 1

size() { xdotool getwindowgeometry "$WID" | awk '/Geometry/ {print $2}'; }
shot() { import -window "$WID" "$1" || fail "cannot capture the window"; }
# apart A B: more than 5 % of the pixels differ by more than a fifth (scaling softens edges).
apart() {
  local n
  n=$(compare -metric AE -fuzz 20% "$1" "$2" null: 2>&1 >/dev/null || true)
  n=${n%% *}
  [ "${n%.*}" -gt 25920 ] 2>/dev/null
}
[ "$(size)" = 960x540 ] || fail "the window opened at $(size)"
shot "$ART/before.png"

# f11 ON|OFF SIZE PICTURE: F11, the game's word for it, the window manager's new size, a picture.
f11() {
  xdotool key --window "$WID" F11
  wait_log "window: fullscreen $(echo "$1" | tr A-Z a-z)" 5 || fail "F11 did not turn full screen $1"
  for _ in $(seq 1 20); do [ "$(size)" = "$2" ] && break; sleep 0.1; done
  [ "$(size)" = "$2" ] || fail "full screen $1, the window is $(size), not $2"
  sleep 0.5
  shot "$3"
}

f11 ON 1280x720 "$ART/fullscreen.png"
# Edge to edge: the picture scaled down to the window's size is the window's picture.
convert "$ART/fullscreen.png" -resize 960x540! "$ART/fullscreen-small.png"
apart "$ART/before.png" "$ART/fullscreen-small.png" && fail "full screen is not the window's screen drawn larger"

f11 OFF 960x540 "$ART/after.png"
apart "$ART/before.png" "$ART/after.png" && fail "back in the window the screen is drawn differently (see $ART)"

stop_game "$pid" || fail "the game exited with an error"
echo "PASS: F11 under a window manager fills the screen and comes back to the window's layout"
