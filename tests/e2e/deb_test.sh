#!/usr/bin/env bash
# The Debian package: built by CPack from this build as a packager would
# (with DEBFULLNAME and DEBEMAIL naming them), its metadata and files read
# back, checked by lintian --pedantic (no error, no warning, none of the
# hardening and stripping notes), unpacked into a private root, and the
# unpacked game started from an empty folder: the title is drawn and a save
# lands in the data folder, on a system in English, which finds the English
# catalogue where Debian keeps catalogues.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
BUILD=${BUILD:?build folder}
start_display
rm -rf "$WORK/gazou" "$WORK/music"
STAGE=$(mktemp -d)
trap 'stop_all; rm -rf "$STAGE"' EXIT

# A packager's own name and address; the .invalid domain can never be a
# real one, and this package goes no further than this test.
packager="Vermina Package Test <package-test@vermina-saga.invalid>"
env -u VERMINA_MAINTAINER DEBFULLNAME="${packager% <*}" DEBEMAIL=package-test@vermina-saga.invalid \
  cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$STAGE/out" >"$STAGE/cpack.txt" 2>&1 ||
  fail "cpack: $(tail -5 "$STAGE/cpack.txt")"
# shellcheck disable=SC2012 # cpack names its packages plainly
deb=$(ls "$STAGE"/out/vermina-saga_*_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no .deb made"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vermina-saga ] || fail "package name $(field Package)"
[ "$(field Section)" = games ] || fail "section $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture $(field Architecture)"
[ "$(field Maintainer)" = "$packager" ] || fail "maintainer $(field Maintainer)"
depends=$(field Depends)
# Computed from the binary's libraries, each with a version; the font by name.
for lib in libsdl2-2.0-0 libpng16-16 libmpg123-0 libfreetype6 libfontconfig1 libc6; do
  [[ "$depends" == *"$lib ("* ]] || fail "Depends lacks $lib: $depends"
done
[[ "$depends" == *fonts-ipafont-gothic* ]] || fail "Depends lacks the font: $depends"
contents=$(dpkg-deb -c "$deb")
# Games in /usr/games, their data in /usr/share/games, as Debian keeps them.
for f in ./usr/games/vermina ./usr/share/applications/net.verminasaga.VerminaSaga.desktop \
         ./usr/share/metainfo/net.verminasaga.VerminaSaga.metainfo.xml \
         ./usr/share/icons/hicolor/256x256/apps/net.verminasaga.VerminaSaga.png \
         ./usr/share/doc/vermina-saga/copyright ./usr/share/doc/vermina-saga/changelog.gz \
         ./usr/share/man/man6/vermina.6.gz ./usr/share/games/vermina-saga/gazou/yuusya.png \
         ./usr/share/games/vermina-saga/music/GameOver.mp3 \
         ./usr/share/locale/en/LC_MESSAGES/vermina-saga.mo; do
  grep -q " $f\$" <<<"$contents" || fail "not in the package: $f"
done
grep -q ' ./usr/bin/' <<<"$contents" && fail "a game in /usr/bin: $(grep ' ./usr/bin/' <<<"$contents")"

dpkg-deb -x "$deb" "$STAGE/root"
dpkg-deb -e "$deb" "$STAGE/control"
binary="$STAGE/root/usr/games/vermina"
# Stripped as Debian strips (no symbols, no compiler comment), bound at
# start-up with a read-only relocation table, with checked string calls.
[[ "$(file -b "$binary")" == *", stripped"* ]] || fail "the binary is not stripped: $(file -b "$binary")"
grep -q ' \.comment ' <<<"$(readelf -W -S "$binary")" && fail "the binary keeps its .comment section"
grep -Eq 'FLAGS.*\bNOW\b' <<<"$(readelf -W -d "$binary")" || fail "the binary is not bound at start-up (-z now)"
grep -q GNU_RELRO <<<"$(readelf -W -l "$binary")" || fail "no read-only relocations"
grep -q '__[a-z]*_chk@' <<<"$(readelf -W --dyn-syms "$binary")" || fail "no fortified calls in the binary"

# The changelog Debian requires, in its format, signed by the packager.
changelog=$(zcat "$STAGE/root/usr/share/doc/vermina-saga/changelog.gz")
[[ "$(head -n 1 <<<"$changelog")" == "vermina-saga ($(field Version)) "* ]] ||
  fail "changelog's first entry: $(head -n 1 <<<"$changelog")"
grep -q "^ -- $packager  " <<<"$changelog" || fail "changelog not signed by the packager"
# No placeholder address anywhere, in the control files or the files shipped.
placeholders=$(grep -rlE 'example\.(org|com|net)' "$STAGE/root" "$STAGE/control" || true)
[ -z "$placeholders" ] || fail "placeholder addresses in: $placeholders"

# lintian as a distributor runs it: every tag it has, errors and warnings
# forbidden, and the notes a hardened, stripped build never gets.
command -v lintian >/dev/null || fail "lintian is not installed"
lintian_rc=0
lintian --pedantic --display-info --tag-display-limit 0 "$deb" >"$STAGE/lintian.txt" 2>&1 || lintian_rc=$?
grep -v 'running with root privileges' "$STAGE/lintian.txt" | sed 's/^/  lintian: /'
[ "$lintian_rc" -le 1 ] || fail "lintian could not check the package (exit code $lintian_rc)"
grep -Eq '^[EW]: |hardening-no-|binary-has-unneeded-section' "$STAGE/lintian.txt" &&
  fail "lintian: $(grep -E '^[EW]: |hardening-no-|binary-has-unneeded-section' "$STAGE/lintian.txt" | head -n 3)"

GAME="$binary"
export XDG_DATA_HOME="$STAGE/data"
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=en_US.UTF-8
start_and_save
grep -Eq 'gazou|music|no picture' "$WORK/stderr.txt" && fail "the unpacked game misses pictures or sounds: $(cat "$WORK/stderr.txt")"
grep -Eq 'catalogue|in Japanese' "$WORK/stderr.txt" && fail "the unpacked game has no English: $(cat "$WORK/stderr.txt")"
[ "$(bytes_of "$XDG_DATA_HOME/vermina-saga/Money.dat")" = "32 0d 02 00" ] || fail "no save in the data folder"
[ ! -e "$WORK/Money.dat" ] || fail "saved into the folder it was started from"
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
[ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
echo PASS
