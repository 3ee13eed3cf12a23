#!/usr/bin/env bash
# The Windows build under wine: builds it (scripts/windows.sh), runs the
# headless test suite built for Windows in one program, then plays the
# packed game from an empty folder as a player would, in a private Xvfb with
# openbox: the title, Z to the menu, C saves, closing ends it with 0 and
# writes nothing more; a second copy is refused; a demo timed and watched
# ends as it does on Linux.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=packages.sh
. "$root/scripts/packages.sh"

# shellcheck disable=SC2086 # the lists split into package names
install_missing $WINDOWS_TEST_PACKAGES
bash "$root/scripts/windows.sh"

build=$root/build-windows
prefix=$(cat "$build/cmake/.prefix")
# shellcheck source=lib/windows_parts.sh
. "$root/scripts/lib/windows_parts.sh"
# The real-window tests' steps, with wine starting the unpacked game. The
# whole test, the headless suite under wine included, ends itself within
# TEST_LIMIT s.
GAME=vermina.exe GAME_RUNNER=wine ROOT=$root TEST_LIMIT=3600
# shellcheck source=../tests/e2e/lib.sh
. "$root/tests/e2e/lib.sh"
# wine also makes invisible windows of the same class.
game_window() { xdotool search --onlyvisible --class vermina.exe 2>/dev/null | head -n 1 || true; }
stop_more() { timeout 20 wineserver -k 2>/dev/null; }
start_display

echo "== the zip: every part with its licence text, every source listed"
unzip -q "$build/vermina-windows.zip" -d "$WORK/zip"
shipped=$WORK/zip/vermina-windows
# Each part's text is there and is the right one.
while IFS='|' read -r part _ _ _ file line; do
  [ -f "$shipped/$file" ] || fail "$part: no $file in the zip"
  grep -qF -- "$line" "$shipped/$file" || fail "$part: $file lacks \"$line\""
done < <(licence_rows)

# Every input the linker took code from, and the files beside the game,
# fall in a row of the licence table.
linked=$(linked_files)
[ "$(wc -l <<<"$linked")" -gt 20 ] || fail "the linker's map names too few inputs: $linked"
used_parts=
for f in $linked libmpg123-0.dll ipag.ttf; do
  part=$(part_of "$f") || fail "linked in, but in no row of the licence table: $f"
  used_parts="$used_parts $part"
done
{ [ -f "$shipped/libmpg123-0.dll" ] && [ -f "$shipped/ipag.ttf" ]; } || fail "the DLL or the font is missing"

# Every part that is in the game is in the source list, with the version
# the libraries report of themselves; nothing else (the tests' LAME and
# GoogleTest) is.
versions=$shipped/licences/source-versions.txt
for part in $(tr ' ' '\n' <<<"$used_parts" | sort -u); do
  grep -Eq "^$part +[a-z0-9.+-]+ +[0-9]" "$versions" || fail "$part is not in source-versions.txt"
done
grep -Eiq 'lame|googletest' "$versions" && fail "source-versions.txt lists test libraries: $(cat "$versions")"
upstream() { awk -v p="$1" '$1 == p { v = $3; sub(/^[0-9]+:/, "", v); sub(/-[^-]*$/, "", v); sub(/[+~].*$/, "", v); print v }' "$versions"; }
pc_version() { sed -n 's/^Version: //p' "$prefix/lib/pkgconfig/$1.pc"; }
[ "$(upstream SDL2)" = "$(pc_version sdl2)" ] || fail "SDL2 listed as $(upstream SDL2), built $(pc_version sdl2)"
[ "$(upstream libpng)" = "$(pc_version libpng)" ] || fail "libpng listed as $(upstream libpng), built $(pc_version libpng)"
[ "$(upstream libmpg123)" = "$(pc_version libmpg123)" ] || fail "libmpg123 listed as $(upstream libmpg123), built $(pc_version libmpg123)"
ft=$(awk '/define FREETYPE_(MAJOR|MINOR|PATCH)/ { v = v (v ? "." : "") $3 } END { print v }' "$prefix/include/freetype2/freetype/freetype.h")
[ "$(upstream FreeType)" = "$ft" ] || fail "FreeType listed as $(upstream FreeType), built $ft"
zl=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$prefix/include/zlib.h")
[ "$(upstream zlib)" = "$zl" ] || fail "zlib listed as $(upstream zlib), built $zl"

# The DLL and the game as shipped are stripped; the DLL still exports the
# library.
dll=$shipped/libmpg123-0.dll
grep -q '\.debug' <<<"$(x86_64-w64-mingw32-objdump -h "$dll")" && fail "libmpg123-0.dll keeps its debugging sections"
for binary in "$dll" "$shipped/vermina.exe"; do
  grep -q '^no symbols$' <<<"$(x86_64-w64-mingw32-objdump -t "$binary")" || fail "${binary##*/} keeps its symbol table"
done
grep -q '\] mpg123_open$' <<<"$(x86_64-w64-mingw32-objdump -p "$dll")" || fail "libmpg123-0.dll exports nothing"
echo "   $(licence_rows | wc -l) parts with their licences; libmpg123-0.dll $(stat -c %s "$dll") bytes"

# README.txt points at the licences and carries the notices its parts ask
# for in a program's documentation; it is in Japanese, then in English. The
# catalogues are beside the game, one per language.
for line in "licences/source-versions.txt" "The FreeType" "Michael Hipp and others" "LGPL" \
            "ヴェルミナサーガ Windows版" "Vermina Saga for Windows" "Unpack this folder anywhere"; do
  grep -qF "$line" "$shipped/README.txt" || fail "README.txt lacks \"$line\""
done
while read -r code; do
  [ -s "$shipped/locale/$code/LC_MESSAGES/vermina-saga.mo" ] || fail "no catalogue for $code in the zip"
done < <(grep '^[a-z]' "$root/po/LINGUAS")
export WINEPREFIX=$WORK/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# wine takes its language from LANG when it names a locale the system has:
# a private copy of the two the test uses, made by localedef. The player is
# Japanese unless a step says otherwise.
mkdir -p "$WORK/locales"
for locale in ja_JP en_US; do
  localedef -i "$locale" -f UTF-8 "$WORK/locales/$locale.UTF-8" || fail "localedef $locale"
done
unset LANGUAGE LC_ALL LC_MESSAGES
export LOCPATH=$WORK/locales LANG=ja_JP.UTF-8
# A window manager: wine needs one for focus changes and closes.
openbox --sm-disable >/dev/null 2>&1 &
EXTRA_PIDS="${EXTRA_PIDS:-} $!"

echo "== wine: a fresh prefix"
start=$(date +%s)
timeout 180 wine wineboot --init >/dev/null 2>&1 || fail "wineboot did not finish"
echo "   ready after $(($(date +%s) - start)) s"

echo "== wine: the headless suite built for Windows"
# The tests draw text too: the font goes beside the test program, as it
# goes beside the game.
cp /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$build/cmake/tests/"
start=$(date +%s)
(cd "$root" && timeout 1200 wine "$build/cmake/tests/game_tests.exe" --gtest_brief=1) ||
  fail "the headless suite failed under wine"
echo "   passed in $(($(date +%s) - start)) s"

echo "== wine: the packed game played from an empty folder"
mkdir -p "$WORK/game"
unzip -q "$build/vermina-windows.zip" -d "$WORK/game"
GAME_DIR=$WORK/game/vermina-windows
[ ! -e "$GAME_DIR/Money.dat" ] || fail "the zip holds a Money.dat"

start_game
size=$(xwininfo -id "$WID" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = 800x600 ] || fail "window size $size"
name=$(xprop -id "$WID" _NET_WM_NAME)
[[ "$name" == *'"ヴェルミナサーガ"'* ]] || fail "caption: $name"

# The title, once start-up has loaded everything: its heading "ヴェルミナ"
# in white, drawn with the shipped font.
# A game still loading (alive) is waited for up to two minutes.
drawn=
for _ in $(seq 1200); do
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its title: $(tail -n 5 "$WORK/stderr.txt")"
  shoot "$WORK/title.png"
  if [ "$(count_colour "$WORK/title.png" 300x65+110+90 '#FFFFFF')" -gt 400 ]; then drawn=1; break; fi
  sleep 0.1
done
[ -n "$drawn" ] || fail "the title never showed"

# A second copy ends at once with -1 (255), opening no window.
rc=0
(cd "$GAME_DIR" && timeout 60 wine vermina.exe) >/dev/null 2>&1 || rc=$?
[ "$rc" = 255 ] || fail "second copy exit code $rc"

xdotool windowactivate --sync "$WID" 2>/dev/null || true
save_from_title

# Saving again replaces the file in one step and leaves no temporary file.
press c
sleep 0.5
[ "$(bytes_of "$GAME_DIR/Money.dat")" = "32 0d 02 00" ] || fail "second save $(bytes_of "$GAME_DIR/Money.dat" 2>&1)"
[ -z "$(find "$GAME_DIR" -maxdepth 1 -iname '*.tmp')" ] || fail "temporary files left: $(ls "$GAME_DIR")"

listing() { (cd "$GAME_DIR" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)
wmctrl -ic "$WID"
wait_game 15
[ "$GAME_RC" = 0 ] || fail "exit code after closing: $GAME_RC"
[ "$(bytes_of "$GAME_DIR/Money.dat")" = "32 0d 02 00" ] || fail "closing changed Money.dat"
[ "$before" = "$(listing)" ] || fail "closing wrote to the game folder: $(diff <(echo "$before") <(listing))"
echo "   played to a saved amount; closed with exit code 0"

echo "== wine: the packed game times and watches a demo"
# The pause-and-shop demo ends as its replay expects on Linux (the replay
# test plays the same demo): the same frame count, money, level, lives and
# last frame here.
replay=$root/tests/replays/pause_shop.replay
expected() { awk -v k="$1" '$1 == "expect" && $2 == k { print $3 }' "$replay"; }
frames=$(expected frames)
end_line="the demo ended at frame $frames (money $(expected money), level $(expected level), lives $(expected life_left), screen $(expected screen))"
cp "$root/tests/replays/pause_shop.demo" "$GAME_DIR/"
for how in "--timedemo pause_shop.demo" "--play pause_shop.demo --quit-at-end"; do
  # shellcheck disable=SC2086 # the options, split
  run_game $how >"$WORK/demo.out"
  start=$(date +%s)
  wait_game 280
  [ "$GAME_RC" = 0 ] || fail "vermina.exe $how: exit code $GAME_RC: $(tail -n 3 "$WORK/stderr.txt")"
  grep -qF "$end_line" "$WORK/stderr.txt" ||
    fail "vermina.exe $how: no \"$end_line\" on stderr: $(grep -v '^ALSA' "$WORK/stderr.txt" | tail -n 3)"
  if [[ "$how" == --timedemo* ]]; then
    grep -Eq "^timedemo pause_shop.demo: $frames frames in [0-9.]+ s, " "$WORK/demo.out" ||
      fail "no timedemo figures on stdout: $(cat "$WORK/demo.out")"
    sed 's/^/   /' "$WORK/demo.out"
  fi
  echo "   $how: ended as on Linux in $(($(date +%s) - start)) s"
done

echo "== wine: the language follows wine's"
# Without its catalogues a game in Japanese says nothing of them; one asked
# for English by wine says it has none. With them, English plays the demo
# to the same frame, money, level and lives (its screen may differ).
end_state=${end_line%, screen *}
mv "$GAME_DIR/locale" "$WORK/locale-away"
for step in "ja_JP.UTF-8 none" "en_US.UTF-8 none" "en_US.UTF-8 catalogue"; do
  read -r lang what <<<"$step"
  [ "$what" = catalogue ] && mv "$WORK/locale-away" "$GAME_DIR/locale"
  LANG=$lang run_game --timedemo pause_shop.demo >/dev/null
  wait_game 280
  [ "$GAME_RC" = 0 ] || fail "LANG=$lang, $what: exit code $GAME_RC: $(tail -n 3 "$WORK/stderr.txt")"
  complaint=$(grep -F 'no catalogue for "en"' "$WORK/stderr.txt" || true)
  if [ "$lang" = en_US.UTF-8 ] && [ "$what" = none ]; then
    [ -n "$complaint" ] || fail "LANG=$lang did not ask for English: $(tail -n 3 "$WORK/stderr.txt")"
  else
    [ -z "$complaint" ] || fail "LANG=$lang, $what: $complaint"
  fi
  grep -qF "$end_state" "$WORK/stderr.txt" ||
    fail "LANG=$lang, $what: no \"$end_state\" on stderr: $(tail -n 3 "$WORK/stderr.txt")"
  echo "   LANG=$lang, $what: ${complaint:-as expected}"
done
echo "PASS (windows)"
