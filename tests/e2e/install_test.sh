#!/usr/bin/env bash
# The game installed with `cmake --install`, as a player gets it: started
# from an empty folder it finds its pictures from the binary's place and
# saves into the player's data folder; the whole prefix moved elsewhere and
# started in a folder that holds a Money.dat, it keeps using that one. The
# desktop entry and the metainfo pass their validators and are English by
# default, Japanese for Japanese; the manual page renders without a warning
# and covers every option; DESTDIR is honoured. A system in English gets
# the English catalogue, from wherever the prefix is.
# shellcheck source=lib.sh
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
[ -x "$STAGE/dest/usr/games/vermina" ] || fail "DESTDIR not honoured"

# Debian's places for a game: games/ and share/games/.
for f in games/vermina share/applications/$APP.desktop share/metainfo/$APP.metainfo.xml \
         share/doc/vermina-saga/copyright share/games/vermina-saga/gazou/kusa1.png \
         share/games/vermina-saga/music/GameOver.mp3 share/man/man6/vermina.6.gz \
         share/locale/en/LC_MESSAGES/vermina-saga.mo; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
# shellcheck disable=SC2012 # counts plain file names
[ "$(ls "$prefix/share/games/vermina-saga/gazou" | wc -l)" = 22 ] || fail "not 22 pictures"
# shellcheck disable=SC2012 # counts plain file names
[ "$(ls "$prefix/share/games/vermina-saga/music" | wc -l)" = 14 ] || fail "not 14 sounds"
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x$size/apps/$APP.png"
  [ "$(identify -format %wx%h "$icon" 2>/dev/null)" = "${size}x$size" ] || fail "icon $size"
done
desktop-file-validate "$prefix/share/applications/$APP.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$APP.metainfo.xml" >"$WORK/appstream.txt" 2>&1 ||
  fail "metainfo: $(cat "$WORK/appstream.txt")"
# English for a desktop in any language the game has no catalogue for.
for line in 'Name=Vermina Saga' 'Name[ja]=ヴェルミナサーガ' 'Comment=Guard the castle against waves of slimes' \
            'Comment[ja]=スライムの群れから城を守れ'; do
  grep -qxF "$line" "$prefix/share/applications/$APP.desktop" || fail "the desktop entry lacks $line"
done
for line in '<name>Vermina Saga</name>' '<name xml:lang="ja">ヴェルミナサーガ</name>' \
            '<li>Z or A: attack, decide</li>' '<li xml:lang="ja">ZまたはA：攻撃、決定</li>'; do
  grep -qF "$line" "$prefix/share/metainfo/$APP.metainfo.xml" || fail "the metainfo lacks $line"
done

# The manual page: no warning from groff at its strictest (as man renders
# it, and as lintian checks it) nor an error from mandoc's linter; every
# option the game's usage names is described, and so are the folders'
# variables and the exit codes the game really gives.
page="$prefix/share/man/man6/vermina.6.gz"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" 2>&1 >"$STAGE/page.txt") ||
  fail "man -l failed: $warnings"
[ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"
lint=$(zcat "$page" | mandoc -T lint -W error 2>&1) || fail "mandoc: $lint"
[ -z "$lint" ] || fail "mandoc: $lint"
{ grep -q '^NAME' "$STAGE/page.txt" && grep -q '^ *vermina - ' "$STAGE/page.txt"; } || fail "no NAME line in the page"
usage=$("$prefix/games/vermina" --help) || fail "--help exit code $?"
options=$(grep -o -- '--[a-z][a-z-]*' <<<"$usage" | sort -u)
[ -n "$options" ] || fail "no options in the usage: $usage"
options_section=$(sed -n '/^OPTIONS/,/^[A-Z]/p' "$STAGE/page.txt")
for option in $options --help; do
  grep -Eq -- "^ +(-[a-z], )?$option( |,|=|\$)" <<<"$options_section" ||
    fail "the manual page's options do not describe $option"
done
for word in XDG_DATA_HOME HOME Money.dat gazou music; do
  grep -q -- "$word" "$STAGE/page.txt" || fail "the manual page does not mention $word"
done
rc=0
"$prefix/games/vermina" --no-such-option 2>/dev/null || rc=$?
[ "$rc" = 2 ] || fail "an unknown option ends with $rc"
section=$(sed -n '/^EXIT STATUS/,/^[A-Z]/p' "$STAGE/page.txt")
for code in 0 2 255; do
  grep -q "^ *$code\$" <<<"$section" || fail "the manual page's exit codes lack $code"
done

# From an empty folder, as a desktop launcher starts it, on a system in
# English: the installed catalogue is found.
GAME="$prefix/games/vermina"
export XDG_DATA_HOME="$STAGE/data home"
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=en_US.UTF-8
start_and_save
grep -Eq 'gazou|music|no picture' "$WORK/stderr.txt" && fail "pictures or sounds not found: $(cat "$WORK/stderr.txt")"
grep -Eq 'catalogue|in Japanese' "$WORK/stderr.txt" && fail "no English: $(cat "$WORK/stderr.txt")"
saved="$XDG_DATA_HOME/vermina-saga/Money.dat"
[ "$(bytes_of "$saved")" = "32 0d 02 00" ] || fail "no save in the data folder"
[ ! -e "$WORK/Money.dat" ] || fail "saved into the folder it was started from"
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
[ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"

# The whole installation moved elsewhere still finds its pictures, sounds
# and catalogues (a language asked for and missing would end it at once);
# from a folder with a saved game, that file is read and written.
mv "$prefix" "$STAGE/moved"
GAME="$STAGE/moved/games/vermina"
printf '\xe8\x03\x00\x00' >"$WORK/Money.dat"
start_and_save --lang en
grep -Eq 'gazou|music|no picture' "$WORK/stderr.txt" && fail "moved, pictures or sounds not found: $(cat "$WORK/stderr.txt")"
[ "$(bytes_of "$WORK/Money.dat")" = "e8 03 00 00" ] || fail "the folder's own Money.dat was not used"
[ "$(bytes_of "$saved")" = "32 0d 02 00" ] || fail "the data folder's file changed"
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
echo PASS
