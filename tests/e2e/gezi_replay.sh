#!/usr/bin/env bash
# gezi_replay.sh BUILD_DIR RATE: the recorded GEZI run (tests/hero/data/gezi_full_run.txt),
# made headless, replayed in a real window with frames paced to RATE a second. The game runs
# its logic on a fixed tick whatever the display's rate, so the window run must reach the exit
# door ("AnaMenu") with the same totals in its save file as the headless replay.
source "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
RATE=${2:?usage: gezi_replay.sh BUILD_DIR RATE}
e2e_init "${1:?usage: gezi_replay.sh BUILD_DIR RATE}" "gezi_replay_$RATE"

RUN="$REPO/tests/hero/data/gezi_full_run.txt"
[ -f "$RUN" ] || fail "no recording at $RUN"

# The save file's totals, one "key=value" a line.
totals() {
  python3 - "$1" <<'PY'
import sqlite3, sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
for k in ("FruitToplam_KayitDosyasi", "AltinToplam_KayitDosyasi", "NinjakursunToplam_KayitDosyasi"):
    row = db.execute("SELECT value FROM kv WHERE key = ?", (k,)).fetchone()
    print("%s=%s" % (k, row[0] if row else "none"))
PY
}

# Headless: the run as it was recorded.
"$GAME" --headless --scene GEZI --input "$RUN" --seconds 400 --assets "$REPO/assets" --store "$ART/headless.db" \
  --log "$ART/headless.log" >"$ART/headless.txt" 2>&1 || fail "the headless replay failed"
grep -q "scene: loaded AnaMenu" "$ART/headless.log" || fail "the headless replay did not reach the exit door"
totals "$ART/headless.db" >"$ART/headless_totals.txt"

# In a window, paced to RATE frames a second.
echo "{\"frameRate\": $RATE}" >"$ART/settings.json"
LOG="$ART/game.log"
"$GAME" --scene GEZI --window 1280x720 --input "$RUN" --assets "$REPO/assets" --store "$ART/window.db" \
  --settings "$ART/settings.json" --log "$LOG" >"$ART/stdout.txt" 2>&1 &
pid=$!
XS_PIDS+=("$pid")
e2e_window
wait_log "frames paced to $RATE a second" 10 || fail "the window is not paced to $RATE frames a second"
wait_log "scene: loaded AnaMenu" 420 || { capture "$ART/stuck.png"; fail "the window replay did not reach the exit door"; }
capture "$ART/menu.png"
stop_game "$pid" || fail "the game exited with an error"
totals "$ART/window.db" >"$ART/window_totals.txt"

diff "$ART/headless_totals.txt" "$ART/window_totals.txt" >&2 || fail "the window run's totals differ from the headless run's"
echo "PASS: replayed at $RATE frames a second, the run reached the exit with $(tr '\n' ' ' <"$ART/window_totals.txt")"
