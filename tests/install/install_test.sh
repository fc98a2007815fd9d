#!/usr/bin/env bash
# install_test.sh BUILD_DIR SOURCE_DIR: `cmake --install` into a temporary prefix (no root),
# then the installed game runs headless from another folder on the installed assets, the
# launcher with a local leaderboard works, and the desktop files pass their validators.
set -euo pipefail
build=$1 src=$2
. "$src/tests/install/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

id=net.pilotzarvok.PilotZarvok
for f in games/pilot-zarvok games/pilot-zarvok-local-board bin/pilot-zarvok-leaderboard-server \
  share/pilot-zarvok/assets/settings.json share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/48x48/apps/pilot-zarvok.png share/icons/hicolor/128x128/apps/pilot-zarvok.png \
  share/icons/hicolor/256x256/apps/pilot-zarvok.png share/icons/hicolor/scalable/apps/pilot-zarvok.svg \
  share/man/man6/pilot-zarvok.6.gz share/man/man6/pilot-zarvok-local-board.6.gz \
  share/man/man1/pilot-zarvok-leaderboard-server.1.gz lib/systemd/system/pilot-zarvok-leaderboard-server.service; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
# Each man page documents its own program under its installed name.
zcat "$prefix/share/man/man6/pilot-zarvok.6.gz" | grep -qF -- '\-\-assets' || fail "the game's man page lacks its options"
zcat "$prefix/share/man/man1/pilot-zarvok-leaderboard-server.1.gz" | grep -qxF '.B pilot-zarvok-leaderboard-server' ||
  fail "the server's man page is not under its installed name"

# The installed assets, found from the binary; --assets still wins; the build tree keeps its own.
run_headless "$prefix/games/pilot-zarvok" "$work" "$prefix/share/pilot-zarvok/assets"
run_headless "$prefix/games/pilot-zarvok" "$work" "$src/assets" --assets "$src/assets"
run_headless "$build/bin/pilot-zarvok" "$work" "$src/assets"

# The menu's second action: the game with a leaderboard server of its own, stopped after.
mkdir -p "$work/home/data"
(cd "$work/home" && HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
  "$prefix/games/pilot-zarvok-local-board" --headless --frames 30 --store "$work/save.db" >"$work/local.out" 2>&1) ||
  { cat "$work/local.out" >&2; fail "pilot-zarvok-local-board exited with an error"; }
grep -q 'leaderboard at http://127\.0\.0\.1:' "$work/local.out" || fail "no local leaderboard: $(cat "$work/local.out")"
[ -f "$work/home/data/pilot-zarvok/leaderboard.db" ] || fail "the local leaderboard kept no scores file"

appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/as.out" 2>&1 ||
  { cat "$work/as.out" >&2; fail "appstreamcli validate"; }
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
# The launchers the desktop file names are the installed programs.
for exe in $(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$prefix/share/applications/$id.desktop"); do
  [ -x "$prefix/games/$exe" ] || fail "the desktop file starts $exe, which is not installed"
done
# The server package's maintainer scripts at least parse as the sh dpkg runs them with.
for script in server-postinst server-postrm; do
  sh -n "$src/packaging/$script" || fail "packaging/$script does not parse"
done
echo "install test: ok"
