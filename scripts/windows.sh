#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows and packs it into
# build-windows/vermina-windows.zip: the game, its pictures, music and font,
# its catalogues of translations, the licence texts its parts ask for
# (data/windows/licences.txt) and the player's README.txt
# (data/windows/README.txt, with its translations from po/).
#
# The libraries come from scripts/lib/windows_libraries.sh, built once and
# kept in ~/.cache/vermina-win64.
# `bash scripts/windows.sh --libraries` stops after the libraries.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=packages.sh
. "$root/scripts/packages.sh"
# shellcheck source=lib/windows_libraries.sh
. "$root/scripts/lib/windows_libraries.sh"

# shellcheck disable=SC2086 # the lists split into package names
install_missing $WINDOWS_PACKAGES

prepare_libraries
[ "${1:-}" = "--libraries" ] && exit 0

# --- The game ----------------------------------------------------------------
build=$root/build-windows
echo "== cross-build the game"
# A build made against other libraries starts afresh.
if [ "$(cat "$build/cmake/.prefix" 2>/dev/null)" != "$prefix" ]; then
  rm -rf "$build/cmake"
  mkdir -p "$build/cmake"
  echo "$prefix" >"$build/cmake/.prefix"
fi
(cd "$root" && VERMINA_WINDOWS_PREFIX=$prefix cmake --preset windows >/dev/null)
cmake --build "$build/cmake" -j"$jobs"

echo "== pack $build/vermina-windows.zip"
stage=$build/vermina-windows
rm -rf "$stage" "$build/vermina-windows.zip"
mkdir -p "$stage/licences"
cp "$build/cmake/src/vermina.exe" "$prefix/bin/libmpg123-0.dll" "$stage/"
x86_64-w64-mingw32-strip "$stage/vermina.exe"
# Its exports are in its export table: the symbol table can go too.
x86_64-w64-mingw32-strip "$stage/libmpg123-0.dll"
cp -r "$root/gazou" "$root/music" "$stage/"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
cp "$font" "$stage/"
# The compiled catalogues, locale/<code>/LC_MESSAGES/vermina-saga.mo, where
# the game looks beside itself.
cp -r "$build/cmake/src/locale" "$stage/"

# --- What the zip is made of, and the licence texts each part's terms ask
# a binary copy to carry.
# shellcheck source=lib/windows_parts.sh
. "$root/scripts/lib/windows_parts.sh"

# The Debian source package of a part ("game": the game's own) and its
# version as built.
source_of() {
  if [ "$1" = game ]; then
    echo "vermina-saga $(sed -n 's/^project(vermina_saga VERSION \([^ ]*\).*/\1/p' "$root/CMakeLists.txt") (this game's own sources)"
  else
    grep "^$1 " "$prefix/versions" || dpkg-query -W -f='${source:Package} ${source:Version}\n' "$1"
  fi
}

linked_files >"$build/linked-files.txt"
: >"$build/parts.txt"
while read -r f; do part_of "$f" >>"$build/parts.txt"; done <"$build/linked-files.txt"
echo libmpg123 >>"$build/parts.txt"  # the DLL beside the game
echo IPAGothic >>"$build/parts.txt"  # the font file beside it
parts=$(sort -fu "$build/parts.txt")
{
  echo "The parts of ヴェルミナサーガ for Windows and the sources they were built"
  echo "from: Debian source packages (https://deb.debian.org/debian; every version"
  echo "ever published stays at https://snapshot.debian.org). Their licence texts"
  echo "are in the folders beside this file."
  echo
  for part in $parts; do
    source=$(licence_rows | awk -F'|' -v p="$part" '$1 == p { print $3 }')
    read -r package version rest <<<"$(source_of "$source")"
    [ -n "$version" ] || { echo "no source version known for $part" >&2; exit 1; }
    printf '%-18s %-18s %s%s\n' "$part" "$package" "$version" "${rest:+ $rest}"
  done
} >"$stage/licences/source-versions.txt"
# Each part's texts, as NAME.txt, into the folder of its row's shipped text.
for part in $parts; do
  IFS='|' read -r _ _ _ texts shipped _ < <(licence_rows | awk -F'|' -v p="$part" '$1 == p')
  folder=$stage/${shipped%/*}
  mkdir -p "$folder"
  for f in $texts; do
    name=${f##*/}
    cp "$f" "$folder/${name%.[Tt][Xx][Tt]}.txt"
  done
done

# The notices these two ask to be shown in a program's documentation, put
# into the player's README.txt, which gets Windows' line ends.
mpg123_notice=$(awk '/^Main message/ { f = 1; next } f && NF { sub(/^[ \t]+/, ""); print; if (++n == 2) exit }' \
  "$prefix/licences/mpg123/COPYING")
freetype_years=$(sed -n '0,/^Copyright: \([0-9-]*\) .*/s//\1/p' "$prefix/licences/freetype/copyright")
# The README in Japanese, then in each language the game has a catalogue for.
# shellcheck source=lib/text_messages.sh
. "$root/scripts/lib/text_messages.sh"
readme=$(
  cat "$root/data/windows/README.txt"
  while read -r code; do
    printf '\n%s\n\n' "------------------------------------------------------------------------"
    translated_text "$root/data/windows/README.txt" "$root/po/$code.po"
  done < <(grep '^[a-z]' "$root/po/LINGUAS")
)
readme=${readme//@MPG123_NOTICE@/"$mpg123_notice"}
readme=${readme//@FREETYPE_YEARS@/"$freetype_years"}
printf '%s\n' "$readme" | sed 's/$/\r/' >"$stage/README.txt"
(cd "$build" && zip -qr -X vermina-windows.zip vermina-windows)
echo "wrote $build/vermina-windows.zip"
