#!/usr/bin/env bash
# package_check.sh BUILD_DIR SOURCE_DIR: both .deb packages from `make package`, unpacked with
# `dpkg -x` into a clean folder (no root, nothing installed): the game runs from there on its
# own assets, with the server beside it for the local leaderboard.
set -euo pipefail
build=$1 src=$2
. "$src/tests/install/lib.sh"

game_deb=$(ls "$build"/packages/pilot-zarvok_*.deb 2>/dev/null | head -n1)
server_deb=$(ls "$build"/packages/pilot-zarvok-leaderboard-server_*.deb 2>/dev/null | head -n1)
[ -n "$game_deb" ] && [ -n "$server_deb" ] || fail "no packages in $build/packages: make package first"

# Library dependencies come from shlibdeps, not a hand-kept list.
dpkg-deb -f "$game_deb" Depends | grep -q 'libsdl2-2.0-0' || fail "the game package does not depend on SDL"
dpkg-deb -f "$server_deb" Depends | grep -q 'libsqlite3-0' || fail "the server package does not depend on SQLite"
dpkg-deb -c "$server_deb" | grep -q 'lib/systemd/system/pilot-zarvok-leaderboard-server.service' ||
  fail "the server package has no systemd unit"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg -x "$game_deb" "$root"
dpkg -x "$server_deb" "$root"
run_headless "$root/usr/games/pilot-zarvok" "$work" "$root/usr/share/pilot-zarvok/assets"
(cd "$work" && HOME="$work/home" XDG_DATA_HOME="$work/home/data" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$root/usr/games/pilot-zarvok-local-board" --headless --frames 30 --store "$work/save.db" >"$work/local.out" 2>&1) ||
  { cat "$work/local.out" >&2; fail "pilot-zarvok-local-board from the package"; }
grep -q 'leaderboard at http://127\.0\.0\.1:' "$work/local.out" || fail "no local leaderboard from the package"
echo "package check: $(basename "$game_deb") and $(basename "$server_deb") run from dpkg -x: ok"
