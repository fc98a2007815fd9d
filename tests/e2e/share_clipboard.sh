#!/usr/bin/env bash
# share_clipboard.sh BUILD_DIR: the main menu's share button in a real window. The share goes
# through the desktop bridge, which puts the share text (the game's store page) on the X
# clipboard and shows a short notice; another program then reads the clipboard.
source "$(dirname "$0")/lib.sh"
e2e_need_display "$@"
e2e_init "${1:?usage: share_clipboard.sh BUILD_DIR}" share_clipboard

LOG="$ART/game.log"
"$GAME" --scene AnaMenu --assets "$REPO/assets" --store "$WORK/save.db" --log "$LOG" >"$ART/stdout.txt" 2>&1 &
pid=$!
XS_PIDS+=("$pid")
e2e_window
sleep 0.5

click_ui AnaMenu Canvas/Paylas/PaylasBtn
wait_log "text copied to the clipboard" 5 || fail "the share did not reach the clipboard"
capture "$ART/copied_notice.png"

# xclip reads the selection from its owner, the game's window, as a paste would.
got=$(timeout 10 xclip -o -selection clipboard) ||
  fail "cannot read the clipboard"
want="https://play.google.com/store/apps/details?id=com.Brenvo.PilotZarvok"
[ "$got" = "$want" ] || fail "the clipboard holds \"$got\", not \"$want\""

stop_game "$pid" || fail "the game exited with an error"
echo "PASS: the share text is on the clipboard"
