#!/usr/bin/env bash
# The Debian package: built by CPack from this build, its metadata read
# back, unpacked into a private root, and the unpacked game started from an
# empty folder: the title is drawn and a save lands in the data folder.
. "$(dirname "$0")/lib.sh"
BUILD=${BUILD:?build folder}
start_display
rm -rf "$WORK/gazou" "$WORK/music"
STAGE=$(mktemp -d)
trap 'stop_all; rm -rf "$STAGE"' EXIT

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$STAGE/out" >"$STAGE/cpack.txt" 2>&1 ||
  fail "cpack: $(tail -5 "$STAGE/cpack.txt")"
deb=$(ls "$STAGE"/out/vermina-saga_*_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no .deb made"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vermina-saga ] || fail "package name $(field Package)"
[ "$(field Section)" = games ] || fail "section $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture $(field Architecture)"
depends=$(field Depends)
# Computed from the binary's libraries, each with a version; the font by name.
for lib in libsdl2-2.0-0 libpng16-16 libmpg123-0 libfreetype6 libfontconfig1 libc6; do
  [[ "$depends" == *"$lib ("* ]] || fail "Depends lacks $lib: $depends"
done
[[ "$depends" == *fonts-ipafont-gothic* ]] || fail "Depends lacks the font: $depends"
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/vermina ./usr/share/applications/net.verminasaga.VerminaSaga.desktop \
         ./usr/share/metainfo/net.verminasaga.VerminaSaga.metainfo.xml \
         ./usr/share/icons/hicolor/256x256/apps/net.verminasaga.VerminaSaga.png \
         ./usr/share/doc/vermina-saga/copyright ./usr/share/vermina-saga/gazou/yuusya.png; do
  grep -q " $f\$" <<<"$contents" || fail "not in the package: $f"
done
grep -q 'not stripped' <<<"$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/vermina | file -)" &&
  fail "the binary is not stripped"

dpkg-deb -x "$deb" "$STAGE/root"
GAME="$STAGE/root/usr/bin/vermina"
export XDG_DATA_HOME="$STAGE/data"
start_and_save
[ "$(bytes_of "$XDG_DATA_HOME/vermina-saga/Money.dat")" = "32 0d 02 00" ] || fail "no save in the data folder"
[ ! -e "$WORK/Money.dat" ] || fail "saved into the folder it was started from"
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
[ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
echo PASS
