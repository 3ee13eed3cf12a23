#!/usr/bin/env bash
# The game installed with `cmake --install`, as a player gets it: started
# from an empty folder it finds its pictures beside the binary and saves
# into the player's data folder; started in a folder that holds a
# Money.dat it keeps using that one. The desktop entry and the metainfo
# pass their validators; DESTDIR is honoured.
. "$(dirname "$0")/lib.sh"
BUILD=${BUILD:?build folder}
APP=net.verminasaga.VerminaSaga
start_display
rm -rf "$WORK/gazou" "$WORK/music"
STAGE=$(mktemp -d)
trap 'stop_all; rm -rf "$STAGE"' EXIT

prefix="$STAGE/opt/vermina saga"  # a space in the path, for good measure
cmake --install "$BUILD" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
DESTDIR="$STAGE/dest" cmake --install "$BUILD" --prefix /usr >/dev/null || fail "DESTDIR install failed"
[ -x "$STAGE/dest/usr/bin/vermina" ] || fail "DESTDIR not honoured"

for f in bin/vermina share/applications/$APP.desktop share/metainfo/$APP.metainfo.xml \
         share/doc/vermina-saga/copyright share/vermina-saga/gazou/kusa1.png \
         share/vermina-saga/music/GameOver.mp3; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ "$(ls "$prefix/share/vermina-saga/gazou" | wc -l)" = 22 ] || fail "not 22 pictures"
[ "$(ls "$prefix/share/vermina-saga/music" | wc -l)" = 14 ] || fail "not 14 sounds"
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x$size/apps/$APP.png"
  [ "$(identify -format %wx%h "$icon" 2>/dev/null)" = "${size}x$size" ] || fail "icon $size"
done
desktop-file-validate "$prefix/share/applications/$APP.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$APP.metainfo.xml" >"$WORK/appstream.txt" 2>&1 ||
  fail "metainfo: $(cat "$WORK/appstream.txt")"

# From an empty folder, as a desktop launcher starts it.
GAME="$prefix/bin/vermina"
export XDG_DATA_HOME="$STAGE/data home"
start_and_save
saved="$XDG_DATA_HOME/vermina-saga/Money.dat"
[ "$(bytes_of "$saved")" = "32 0d 02 00" ] || fail "no save in the data folder"
[ ! -e "$WORK/Money.dat" ] || fail "saved into the folder it was started from"
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
[ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"

# From a folder with a saved game: that file is read and written.
printf '\xe8\x03\x00\x00' >"$WORK/Money.dat"
start_and_save
[ "$(bytes_of "$WORK/Money.dat")" = "e8 03 00 00" ] || fail "the folder's own Money.dat was not used"
[ "$(bytes_of "$saved")" = "32 0d 02 00" ] || fail "the data folder's file changed"
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
echo PASS
