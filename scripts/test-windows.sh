#!/usr/bin/env bash
# The Windows build under wine: builds it (scripts/windows.sh), runs the
# headless test suite built for Windows in one program, then plays the
# packed game from an empty folder as a player would, in a private Xvfb with
# openbox: the title, Z to the menu, C saves, closing ends it with 0 and
# writes nothing more; a second copy is refused; a demo timed and watched
# ends as it does on Linux.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"

# shellcheck disable=SC2086
install_missing $WINDOWS_TEST_PACKAGES
bash "$root/scripts/windows.sh"

build=$root/build-windows
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL (windows): $*" >&2
  exit 1
}

echo "== the zip: every part with its licence text, every source listed"
zip=$build/vermina-windows.zip
unzip -q "$zip" -d "$work/zip"
shipped=$work/zip/vermina-windows
# One row per part: the files it comes in as (the linker's inputs, matched
# by path, first row first; or the file shipped beside the game), a licence
# text its terms ask the zip to carry, and a line that text must hold.
# Every input the linker took code from must fall in some row.
parts_table="
game              | $build/cmake/*                                 | licences/vermina-saga/LICENSE.txt   | MIT License
SDL2              | */libSDL2.a                                    | licences/SDL2/LICENSE.txt           | Sam Lantinga
libpng            | */libpng16.a */libpng.a                        | licences/libpng/LICENSE.txt         | PNG Reference Library License version 2
zlib              | */libz.a                                       | licences/zlib/copyright.txt         | Jean-loup Gailly and Mark Adler
FreeType          | */libfreetype.a                                | licences/FreeType/FTL.txt           | The FreeType Project LICENSE
libmpg123         | */libmpg123.dll.a libmpg123-0.dll              | licences/libmpg123/LGPL-2.1.txt     | GNU LESSER GENERAL PUBLIC LICENSE
winpthreads       | */libwinpthread.a */libpthread.a               | licences/mingw-w64/copyright.txt    | Lockless Inc.
mingw-w64-runtime | /usr/x86_64-w64-mingw32/lib/*                  | licences/mingw-w64/copyright.txt    | License: ZPL-2.1
GCC-runtime       | /usr/lib/gcc/x86_64-w64-mingw32/*              | licences/GCC/copyright.txt          | GCC RUNTIME LIBRARY EXCEPTION
IPAGothic         | ipag.ttf                                       | licences/IPAGothic/copyright.txt    | IPA Font License Agreement v1.0
"
rows() { sed '/^$/d; s/ *| */|/g' <<<"$parts_table"; }

# Each part's text is there and is the right one.
while IFS='|' read -r part _ file line; do
  [ -f "$shipped/$file" ] || fail "$part: no $file in the zip"
  grep -qF -- "$line" "$shipped/$file" || fail "$part: $file lacks \"$line\""
done < <(rows)

# What the linker put into vermina.exe: archives it took a member from,
# object files it loaded.
linked=$(awk '/^Archive member included/ { members = 1; next }
    /^(Discarded input sections|Allocating common symbols|Memory Configuration)/ { members = 0 }
    members && /^[^ \t]/ { sub(/\(.*$/, ""); print }
    $1 == "LOAD" && $2 ~ /\.(o|obj)$/ { print $2 }' "$build/cmake/vermina.map" |
  (cd "$build/cmake/src" && while read -r f; do realpath -m "$f"; done) | sort -u)
[ "$(wc -l <<<"$linked")" -gt 20 ] || fail "the linker's map names too few inputs: $linked"
used_parts=
set -f  # the table's patterns are matched, never expanded
for f in $linked libmpg123-0.dll ipag.ttf; do
  part=
  while IFS='|' read -r name patterns _; do
    for pattern in $patterns; do
      # shellcheck disable=SC2053
      [[ "$f" == $pattern ]] && { part=$name; break 2; }
    done
  done < <(rows)
  [ -n "$part" ] || fail "linked in, but in no row of the licence table: $f"
  used_parts="$used_parts $part"
done
set +f
[ -f "$shipped/libmpg123-0.dll" ] && [ -f "$shipped/ipag.ttf" ] || fail "the DLL or the font is missing"

# Every part that is in the game is in the source list, with the version
# the libraries report of themselves; nothing else (the tests' LAME and
# GoogleTest) is.
versions=$shipped/licences/source-versions.txt
for part in $(tr ' ' '\n' <<<"$used_parts" | sort -u); do
  grep -Eq "^$part +[a-z0-9.+-]+ +[0-9]" "$versions" || fail "$part is not in source-versions.txt"
done
grep -Eiq 'lame|googletest' "$versions" && fail "source-versions.txt lists test libraries: $(cat "$versions")"
prefix=$(cat "$build/cmake/.prefix")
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
echo "   $(wc -l < <(rows)) parts with their licences; libmpg123-0.dll $(stat -c %s "$dll") bytes"

# README.txt points at the licences and carries the notices its parts ask
# for in a program's documentation.
for line in "licences/source-versions.txt" "The FreeType" "Michael Hipp and others" "LGPL"; do
  grep -qF "$line" "$shipped/README.txt" || fail "README.txt lacks \"$line\""
done
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid= openbox_pid= game_pid=

stop_all() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  timeout 20 wineserver -k 2>/dev/null || true
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap stop_all EXIT

# A private display with a window manager: wine needs one for focus
# changes and closes.
fd_file=$work/display
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
xvfb_pid=$!
# Waited for as long as a busy machine needs, while Xvfb is alive.
for _ in $(seq 1200); do
  [ -s "$fd_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
[ -s "$fd_file" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$fd_file")"
openbox --sm-disable >/dev/null 2>&1 &
openbox_pid=$!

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
game_dir=$work/game
mkdir -p "$game_dir"
unzip -q "$build/vermina-windows.zip" -d "$game_dir"
game_dir=$game_dir/vermina-windows
[ ! -e "$game_dir/Money.dat" ] || fail "the zip holds a Money.dat"

start_game() {
  (cd "$game_dir" && exec timeout 300 wine vermina.exe) >"$work/game.log" 2>&1 &
  game_pid=$!
  wid=
  for _ in $(seq 600); do
    wid=$(xdotool search --onlyvisible --class vermina.exe 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window appeared: $(tail -n 5 "$work/game.log")"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window appeared"
}

wait_game() {
  for _ in $(seq $(($1 * 20))); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the game did not end within $1 s"
  game_rc=0
  wait "$game_pid" || game_rc=$?
  game_pid=
}

shoot() {
  local x y
  x=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y/ {print $4}')
  import -window root -crop "800x600+$x+$y" +repage "$1"
}

# Pixels of region WxH+X+Y of image $1 whose colour is exactly $3.
count_colour() {
  convert "$1" -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}

press() {
  xdotool key --window "$wid" keydown "$1"
  sleep 0.1
  xdotool key --window "$wid" keyup "$1"
  sleep 0.1
}

bytes_of() { od -An -tx1 "$1" | xargs; }

start_game
size=$(xwininfo -id "$wid" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = 800x600 ] || fail "window size $size"
name=$(xprop -id "$wid" _NET_WM_NAME)
[[ "$name" == *'"ヴェルミナサーガ"'* ]] || fail "caption: $name"

# The title, once start-up has loaded everything: its heading "ヴェルミナ"
# in white, drawn with the shipped font.
# A game still loading (alive) is waited for up to two minutes.
drawn=
for _ in $(seq 1200); do
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its title: $(tail -n 5 "$work/game.log")"
  shoot "$work/title.png"
  if [ "$(count_colour "$work/title.png" 300x65+110+90 '#FFFFFF')" -gt 400 ]; then drawn=1; break; fi
  sleep 0.1
done
[ -n "$drawn" ] || fail "the title never showed"

# A second copy ends at once with -1 (255), opening no window.
rc=0
(cd "$game_dir" && timeout 60 wine vermina.exe) >/dev/null 2>&1 || rc=$?
[ "$rc" = 255 ] || fail "second copy exit code $rc"

xdotool windowactivate --sync "$wid" 2>/dev/null || true
press z
sleep 0.5
shoot "$work/menu.png"
[ "$(count_colour "$work/menu.png" 700x30+20+560 '#FFFFFF')" -gt 100 ] || fail "no menu hints after Z"
press c
for _ in $(seq 50); do [ -e "$game_dir/Money.dat" ] && break; sleep 0.1; done
[ "$(bytes_of "$game_dir/Money.dat")" = "32 0d 02 00" ] || fail "saved $(bytes_of "$game_dir/Money.dat" 2>&1)"
sleep 0.3
shoot "$work/saved.png"
[ "$(count_colour "$work/saved.png" 200x25+550+563 '#FFFFFF')" -gt 50 ] || fail "no save notice"

# Saving again replaces the file in one step and leaves no temporary file.
press c
sleep 0.5
[ "$(bytes_of "$game_dir/Money.dat")" = "32 0d 02 00" ] || fail "second save $(bytes_of "$game_dir/Money.dat" 2>&1)"
[ -z "$(ls "$game_dir" | grep -i '\.tmp$')" ] || fail "temporary files left: $(ls "$game_dir")"

listing() { (cd "$game_dir" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)
wmctrl -ic "$wid"
wait_game 15
[ "$game_rc" = 0 ] || fail "exit code after closing: $game_rc"
[ "$(bytes_of "$game_dir/Money.dat")" = "32 0d 02 00" ] || fail "closing changed Money.dat"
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
cp "$root/tests/replays/pause_shop.demo" "$game_dir/"
for how in "--timedemo pause_shop.demo" "--play pause_shop.demo --quit-at-end"; do
  # shellcheck disable=SC2086
  (cd "$game_dir" && exec timeout 300 wine vermina.exe $how) >"$work/demo.out" 2>"$work/demo.err" &
  game_pid=$!
  start=$(date +%s)
  wait_game 280
  [ "$game_rc" = 0 ] || fail "vermina.exe $how: exit code $game_rc: $(tail -n 3 "$work/demo.err")"
  grep -qF "$end_line" "$work/demo.err" ||
    fail "vermina.exe $how: no \"$end_line\" on stderr: $(grep -v '^ALSA' "$work/demo.err" | tail -n 3)"
  if [[ "$how" == --timedemo* ]]; then
    grep -Eq "^timedemo pause_shop.demo: $frames frames in [0-9.]+ s, " "$work/demo.out" ||
      fail "no timedemo figures on stdout: $(cat "$work/demo.out")"
    sed 's/^/   /' "$work/demo.out"
  fi
  echo "   $how: ended as on Linux in $(($(date +%s) - start)) s"
done
echo "PASS (windows)"
