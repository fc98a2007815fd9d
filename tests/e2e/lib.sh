# Shared helpers of the real-window tests: sourced by each test script with the build dir as $1.
# A test runs the real game in a real X window on its own Xvfb display, drives it with xdotool
# as a person would (mouse at a button's place, keys) and captures the screen with ImageMagick.
set -euo pipefail

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$E2E_DIR/../.." && pwd)

source "$REPO/scripts/xsession.bash"

# e2e_need_display "$@": the tools a test uses, then its own Xvfb display.
e2e_need_display() {
  for t in xvfb-run xdotool import convert python3; do
    command -v "$t" >/dev/null || { echo "e2e: $t is missing (scripts/setup installs it)" >&2; exit 1; }
  done
  xs_under_xvfb PZ_E2E_XVFB "$@"
}

# e2e_init BUILD_DIR NAME: the game binary, a scratch folder and the cleanup of what we start.
e2e_init() {
  BUILD=$(cd "$1" && pwd)
  GAME="$BUILD/bin/pilot-zarvok"
  [ -x "$GAME" ] || { echo "e2e: $GAME is missing: build first" >&2; exit 1; }
  ART="$BUILD/e2e/$2"  # screenshots and logs stay here for a look after a failure
  rm -rf "$ART"
  mkdir -p "$ART"
  xs_start
}

fail() {
  echo "FAIL: $*" >&2
  [ -n "${LOG:-}" ] && [ -f "$LOG" ] && { echo "--- game log:" >&2; cat "$LOG" >&2; }
  exit 1
}

# e2e_window: waits for the game's window and gives it the keyboard; sets WID.
e2e_window() {
  WID=""
  for _ in $(seq 1 30); do
    WID=$(timeout 2 xdotool search --sync --onlyvisible --name "^Pilot Zarvok" 2>/dev/null | head -n1 || true)
    [ -n "$WID" ] && break
    sleep 0.2
  done
  [ -n "$WID" ] || fail "no window named Pilot Zarvok appeared"
  xdotool windowfocus --sync "$WID" || fail "cannot focus the game window"
}

# ui_point SCENE_JSON PATH: window pixel "X Y" at the middle of a UI element.
ui_point() { python3 "$E2E_DIR/ui_point.py" "$1" "$2" 1280x720; }

# point_at SCENE PATH: moves the mouse over a UI element named by its scene path.
point_at() {
  local x y
  read -r x y < <(ui_point "$REPO/assets/scenes/$1.json" "$2") || fail "cannot place $2 in $1"
  # no --sync: it waits for the pointer to move, forever when it is already there
  xdotool mousemove --window "$WID" "$x" "$y"
  sleep 0.1
}

# click_ui SCENE PATH: a person's click on a button named by its scene path.
click_ui() {
  point_at "$1" "$2"
  xdotool mousedown 1
  sleep 0.08
  xdotool mouseup 1
}

# capture FILE: the whole X screen as PNG.
capture() { import -window root "$1" || fail "cannot capture the screen"; }

# colours FILE: how many distinct colours the picture has (a blank screen has one).
colours() { convert "$1" -format '%k' info:; }

# differs A B: the pictures differ in more than a tenth of their pixels (a new screen, not a
# button's hover or pressed look).
differs() {
  local n
  n=$(compare -metric AE "$1" "$2" null: 2>&1 >/dev/null || true)
  n=${n%% *}
  [ "${n%.*}" -gt 92160 ] 2>/dev/null
}

# wait_screen_change REF OUT [SECONDS]: captures until the screen is no longer REF, and stays so.
wait_screen_change() {
  local deadline=$((SECONDS + ${3:-10}))
  while [ "$SECONDS" -lt "$deadline" ]; do
    capture "$2"
    if differs "$1" "$2"; then
      sleep 0.3
      capture "$2"
      differs "$1" "$2" && return 0
    fi
    sleep 0.2
  done
  return 1
}

# wait_log PATTERN [SECONDS]: polls the game's log for a line matching PATTERN.
wait_log() { xs_wait_log "$LOG" "$1" "${2:-10}"; }

# stop_game PID: closes the game the way the desktop does (SDL turns SIGTERM into its quit
# event, so the run ends through App::quit and writes --dump-scene) and waits for it. The exit
# status is known only for a child of this shell (not for the game under run-game).
stop_game() {
  local rc=0
  kill -TERM "$1" 2>/dev/null || true
  for _ in $(seq 1 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$1" 2>/dev/null && fail "the game did not quit within 10 s"
  if jobs -p | grep -qx "$1"; then wait "$1" || rc=$?; fi
  return "$rc"
}

# scene_of DUMP: the scene a --dump-scene file was written in.
scene_of() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["scene"])' "$1"; }

# text_of DUMP PATH: the Text of an entity in a --dump-scene file.
text_of() {
  python3 - "$1" "$2" <<'PY'
import json, sys
for e in json.load(open(sys.argv[1]))["entities"]:
    if e["path"] == sys.argv[2]:
        for c in e["components"]:
            if c["type"] == "Text":
                print(c["fields"].get("text", ""))
PY
}
