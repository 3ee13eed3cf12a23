#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows and packs it into
# build-windows/vermina-windows.zip: the game, its pictures, music and font.
#
# The libraries (SDL2, libpng, libmpg123, FreeType; LAME and GoogleTest for
# the tests) are built once from Debian's own source packages and kept, with
# the licence texts of those sources, in ~/.cache/vermina-win64, one folder
# per set of source versions.
# `bash scripts/windows.sh --libraries` stops after the libraries.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"
jobs=$(nproc)
host=x86_64-w64-mingw32
sysroot=/usr/$host

# shellcheck disable=SC2086
install_missing $WINDOWS_PACKAGES

cache=${XDG_CACHE_HOME:-$HOME/.cache}/vermina-win64
mkdir -p "$cache"

# --- Debian's sources, through a private apt setup --------------------------
# apt is given its own sources file, lists and cache folders, so the
# machine's apt configuration is never changed.
apt_dir=$cache/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=-"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::State::status=/var/lib/dpkg/status" -o "APT::Sandbox::User=$(id -un)")

# deb-src lines for the Debian archives this machine already uses.
write_source_list() {
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local out=$apt_dir/sources.list.new
  : >"$out"
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" && /debian/ { $1 = "deb-src"; print }' "$f" >>"$out"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # One-line entries from deb822 stanzas: Types, URIs, Suites, Components, Signed-By.
    awk '
      function flush() {
        if (types ~ /deb/ && uris ~ /debian/ && enabled != "no") {
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
            print "deb-src " (signed != "" ? "[signed-by=" signed "] " : "") u[i] " " s[j] " " comps
        }
        types = uris = suites = comps = signed = enabled = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      { key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ /, "")
        if (key == "types") types = $0; else if (key == "uris") uris = $0
        else if (key == "suites") suites = $0; else if (key == "components") comps = $0
        else if (key == "signed-by") signed = $0; else if (key == "enabled") enabled = tolower($0) }
      END { flush() }' "$f" >>"$out"
  done
  if [ ! -s "$out" ]; then
    echo "deb-src http://deb.debian.org/debian bookworm main" >"$out"
    echo "deb-src http://deb.debian.org/debian-security bookworm-security main" >>"$out"
  fi
  sort -u "$out" >"$apt_dir/sources.list"
  rm -f "$out"
}

apt_update() {
  write_source_list
  apt-get "${apt_opts[@]}" -qq update
}

# Source versions on offer, newest first.
source_versions() {
  apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' |
    sort -u -V -r
}

# Downloads the newest version of a source package whose files the mirror
# has (a signature file may be missing: the tarballs are what we need).
# Prints the version it got; the files land in the current folder.
fetch_source() {
  local package=$1 version
  for version in $(source_versions "$package"); do
    apt-get "${apt_opts[@]}" -qq source --download-only "$package=$version" >/dev/null 2>&1 || true
    local upstream=${version%-*}
    upstream=${upstream#*:}
    if ls "${package}_${upstream}".orig.tar.* >/dev/null 2>&1 &&
       ls "${package}_${version#*:}".debian.tar.* >/dev/null 2>&1; then
      echo "$version"
      return 0
    fi
  done
  echo "cannot download the source package $package" >&2
  return 1
}

# Unpacks upstream sources plus Debian's patches into folder $3.
unpack_source() {
  local package=$1 version=$2 dir=$3
  local upstream=${version%-*}
  upstream=${upstream#*:}
  mkdir -p "$dir"
  tar -xf "$(ls "${package}_${upstream}".orig.tar.* | grep -v '\.asc$' | head -n 1)" \
    -C "$dir" --strip-components=1
  # Extra upstream tarballs (FreeType's docs and demos) go into their own
  # folders, as dpkg-source puts them; Debian's patches touch them too.
  local component name
  for component in "${package}_${upstream}".orig-*.tar.*; do
    case "$component" in *.asc | *'*'*) continue ;; esac
    name=${component#"${package}_${upstream}".orig-}
    name=${name%%.tar.*}
    mkdir -p "$dir/$name"
    tar -xf "$component" -C "$dir/$name" --strip-components=1
  done
  tar -xf "$(ls "${package}_${version#*:}".debian.tar.* | head -n 1)" -C "$dir"
  if [ -f "$dir/debian/patches/series" ]; then
    local patch
    while read -r patch _; do
      case "$patch" in '' | '#'*) continue ;; esac
      patch -d "$dir" -p1 -s -f <"$dir/debian/patches/$patch"
    done <"$dir/debian/patches/series"
  fi
}

# --- Building the libraries -------------------------------------------------
toolchain=$root/cmake/mingw-w64-x86_64.cmake
recipe=6  # raise when the way the libraries are built changes

cmake_library() {
  local src=$1 prefix=$2
  shift 2
  cmake -S "$src" -B "$src/build-windows" -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DVERMINA_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$src/configure.log" 2>&1 || { tail -n 30 "$src/configure.log"; return 1; }
  cmake --build "$src/build-windows" -j"$jobs" >"$src/build.log" 2>&1 || { tail -n 30 "$src/build.log"; return 1; }
  cmake --install "$src/build-windows" >/dev/null
}

autotools_library() {
  local src=$1 prefix=$2
  shift 2
  # pkg-config sees only our prefix, never the build machine's libraries.
  (cd "$src" && PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" \
    ./configure --host=$host --prefix="$prefix" "$@" >configure.log 2>&1 &&
    make -j"$jobs" >build.log 2>&1 && make install >install.log 2>&1) ||
    { tail -n 30 "$src"/*.log; return 1; }
}

build_libraries() {
  local prefix=$1 work=$2
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
  # zlib is packaged for mingw; its static archive alone goes into the
  # prefix so that nothing links the DLL by accident.
  cp "$sysroot/lib/libz.a" "$prefix/lib/"
  cp "$sysroot/include/zlib.h" "$sysroot/include/zconf.h" "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/zlib.pc" <<EOF
Name: zlib
Description: zlib compression library
Version: $(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)
Libs: -L$prefix/lib -lz
Cflags: -I$prefix/include
EOF
  # Two lanes side by side: SDL2 alone, the rest one after the other.
  # Their configure steps run one check at a time, so two cores are both
  # kept busy.
  (
    echo "  SDL2"
    cmake_library "$work/libsdl2" "$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  ) &
  local sdl=$!
  (
    echo "  libpng"
    cmake_library "$work/libpng1.6" "$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
      -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
    echo "  FreeType"
    # Our zlib, not FreeType's own copy, whose names clash with it.
    cmake_library "$work/freetype" "$prefix" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
      -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
      -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    # libmpg123 is under the LGPL: it stays a DLL beside the game, which a
    # player may replace.
    echo "  libmpg123"
    autotools_library "$work/mpg123" "$prefix" --disable-components --enable-libmpg123 \
      --disable-modules --with-audio=dummy --enable-shared --disable-static --with-cpu=x86-64 LDFLAGS=-static-libgcc
    # For the tests only: LAME makes the MP3 files the platform tests load,
    # GoogleTest runs them.
    echo "  LAME (tests)"
    autotools_library "$work/lame" "$prefix" --disable-shared --enable-static --disable-frontend \
      --disable-decoder --disable-gtktest
    echo "  GoogleTest (tests)"
    cp -a /usr/src/googletest "$work/googletest"
    cmake_library "$work/googletest" "$prefix" -Dgtest_disable_pthreads=OFF
  ) &
  local rest=$!
  local failed=0
  wait "$sdl" || failed=1
  wait "$rest" || failed=1
  return "$failed"
}

# The texts a binary copy of each shipped library has to carry, as its
# source has them: upstream's licence files and Debian's copyright file
# (which also covers the code bundled inside). Kept per source package.
keep_licences() {
  local out=$1 work=$2 p f files
  for p in libsdl2 libpng1.6 freetype mpg123; do
    case $p in
      libsdl2) files="LICENSE.txt" ;;
      libpng1.6) files="LICENSE" ;;
      freetype) files="LICENSE.TXT docs/FTL.TXT" ;;
      mpg123) files="COPYING" ;;
    esac
    mkdir -p "$out/$p"
    cp "$work/$p/debian/copyright" "$out/$p/copyright"
    for f in $files; do cp "$work/$p/$f" "$out/$p/"; done
  done
}

# Leaves the prefix of the libraries for the current source versions in
# $prefix, building them when the cache has none.
prepare_libraries() {
  apt_update
  local key="r$recipe-googletest=$(dpkg-query -W -f='${Version}' googletest)-gcc=$(x86_64-w64-mingw32-gcc-posix -dumpversion)"
  local p v
  for p in libsdl2 libpng1.6 mpg123 freetype lame; do
    v=$(source_versions "$p" | head -n 1)
    [ -n "$v" ] || { echo "no source package $p on offer" >&2; return 1; }
    key="$key-$p=$v"
  done
  prefix=$cache/$key
  if [ -f "$prefix/.complete" ]; then
    echo "== Windows libraries: cached in $prefix"
    return 0
  fi
  echo "== Windows libraries: building from Debian's sources into $prefix"
  work=$cache/work-$$
  rm -rf "$work" "$prefix"
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/download"
  (
    cd "$work/download"
    for p in libsdl2 libpng1.6 mpg123 freetype lame; do
      v=$(fetch_source "$p")
      unpack_source "$p" "$v" "$work/$p"
      # The version of the source as unpacked, from its own changelog.
      v=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$work/$p/debian/changelog")
      echo "$p $v" >>"$work/versions"
    done
  )
  keep_licences "$prefix/licences" "$work"
  build_libraries "$prefix" "$work"
  cp "$work/versions" "$prefix/versions"
  rm -rf "$work"
  touch "$prefix/.complete"
  # Older builds are of no further use.
  find "$cache" -mindepth 1 -maxdepth 1 -type d -name 'r*' ! -path "$prefix" -exec rm -rf {} +
}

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
cmake -S "$root" -B "$build/cmake" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVERMINA_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=Release -DVERMINA_WERROR=OFF -DVERMINA_BENCH=OFF -DVERMINA_TOOLS=OFF \
  -DVERMINA_TESTS=ON >/dev/null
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

# --- What the zip is made of, and the licence texts each part's terms ask
# a binary copy to carry. The parts are read from the linker's map: every
# archive a member was taken from and every object file loaded, so a
# library that comes in later cannot be shipped without its texts.
map=$build/cmake/vermina.map
linked_files() {
  awk '/^Archive member included/ { members = 1; next }
       /^(Discarded input sections|Allocating common symbols|Memory Configuration)/ { members = 0 }
       members && /^[^ \t]/ { sub(/\(.*$/, ""); print }
       $1 == "LOAD" && $2 ~ /\.(o|obj)$/ { print $2 }' "$map" |
    (cd "$build/cmake/src" && while read -r f; do realpath -m "$f"; done) | sort -u
}

# The part a linked file belongs to.
part_of() {
  local f=$1 package
  case $f in
    "$build"/cmake/*) echo game; return ;;
    "$prefix"/lib/libSDL2.a) echo SDL2; return ;;
    "$prefix"/lib/libpng*.a) echo libpng; return ;;
    "$prefix"/lib/libfreetype.a) echo FreeType; return ;;
    "$prefix"/lib/libz.a) echo zlib; return ;;
    "$prefix"/lib/libmpg123.dll.a) echo libmpg123; return ;;
  esac
  package=$(dpkg -S "$f" 2>/dev/null | head -n 1 | cut -d: -f1) || true
  case $package:${f##*/} in
    mingw-w64-x86-64-dev:libwinpthread.a | mingw-w64-x86-64-dev:libpthread.a) echo winpthreads ;;
    mingw-w64-x86-64-dev:*) echo mingw-w64-runtime ;;
    gcc-mingw-w64-x86-64-posix:* | g++-mingw-w64-x86-64-posix:*) echo GCC-runtime ;;
    *) echo "no licence is known for $f (${package:-no package}): add it to scripts/windows.sh" >&2
       return 1 ;;
  esac
}

# The Debian source package of a part, and its version as built.
source_of() {
  local package
  case $1 in
    game) echo "vermina-saga $(sed -n 's/^project(vermina_saga VERSION \([^ ]*\).*/\1/p' "$root/CMakeLists.txt") (this game's own sources)"; return ;;
    SDL2) grep '^libsdl2 ' "$prefix/versions"; return ;;
    libpng) grep '^libpng1.6 ' "$prefix/versions"; return ;;
    FreeType) grep '^freetype ' "$prefix/versions"; return ;;
    libmpg123) grep '^mpg123 ' "$prefix/versions"; return ;;
    zlib) package=libz-mingw-w64-dev ;;
    winpthreads | mingw-w64-runtime) package=mingw-w64-x86-64-dev ;;
    GCC-runtime) package=g++-mingw-w64-x86-64-posix ;;
    IPAGothic) package=fonts-ipafont-gothic ;;
  esac
  dpkg-query -W -f='${source:Package} ${source:Version}\n' "$package"
}

# Copies the licence texts of a part into licences/FOLDER/, each as a .txt.
licences_of() {
  local out f
  case $1 in
    game) out=vermina-saga; set -- "$root/LICENSE" ;;
    SDL2) out=SDL2; set -- "$prefix"/licences/libsdl2/* ;;
    libpng) out=libpng; set -- "$prefix"/licences/libpng1.6/* ;;
    FreeType) out=FreeType; set -- "$prefix"/licences/freetype/* ;;
    # The LGPL's text, as the copyright file names it, beside upstream's own copy.
    libmpg123) out=libmpg123; set -- "$prefix"/licences/mpg123/* /usr/share/common-licenses/LGPL-2.1 ;;
    zlib) out=zlib; set -- /usr/share/doc/libz-mingw-w64-dev/copyright ;;
    winpthreads | mingw-w64-runtime) out=mingw-w64; set -- /usr/share/doc/mingw-w64-x86-64-dev/copyright ;;
    # The GCC Runtime Library Exception is in Debian's copyright file; the
    # GPL it adds to, beside it.
    GCC-runtime) out=GCC; set -- /usr/share/doc/gcc-mingw-w64-base/copyright /usr/share/common-licenses/GPL-3 ;;
    IPAGothic) out=IPAGothic; set -- /usr/share/doc/fonts-ipafont-gothic/copyright \
                 /usr/share/doc/fonts-ipafont-gothic/Readme_*.txt ;;
  esac
  mkdir -p "$stage/licences/$out"
  for f in "$@"; do
    name=${f##*/}
    cp "$f" "$stage/licences/$out/${name%.[Tt][Xx][Tt]}.txt"
  done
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
    read -r package version rest <<<"$(source_of "$part")"
    [ -n "$version" ] || { echo "no source version known for $part" >&2; exit 1; }
    printf '%-18s %-18s %s%s\n' "$part" "$package" "$version" "${rest:+ $rest}"
  done
} >"$stage/licences/source-versions.txt"
for part in $parts; do licences_of "$part"; done

# The notices these two ask to be shown in a program's documentation.
mpg123_notice=$(awk '/^Main message/ { f = 1; next } f && NF { sub(/^[ \t]+/, ""); print; if (++n == 2) exit }' \
  "$prefix/licences/mpg123/COPYING")
freetype_years=$(sed -n '0,/^Copyright: \([0-9-]*\) .*/s//\1/p' "$prefix/licences/freetype/copyright")
sed 's/$/\r/' >"$stage/README.txt" <<TEXT
ヴェルミナサーガ for Windows (64-bit)

Unpack this folder anywhere you may write to and start vermina.exe.
The game keeps your money in Money.dat in this folder, saved when you
press C in the main menu. Close the window to end the game.

Keys: arrow keys to move and choose, Z to swing and decide, X to go back,
C to save (main menu) or sell back (shop), P to pause. A gamepad works
too: D-pad or left stick, A for Z, B for X, Y or X for C, Start for P.

Text is drawn with IPAGothic (ipag.ttf, keep it beside vermina.exe). The
program is statically linked with SDL2, libpng, zlib, FreeType, the
mingw-w64 runtime with winpthreads, and GCC's runtime libraries (libgcc,
libstdc++, under the GCC Runtime Library Exception). libmpg123 is the
separate file libmpg123-0.dll, under the GNU LGPL 2.1: you may replace it
with any compatible build of your own.

libmpg123: $mpg123_notice
FreeType: Portions of this software are copyright (c) ${freetype_years} The FreeType
Project (www.freetype.org). All rights reserved. (Used under the FreeType
License.)

licences/ holds the licence and copyright texts of every part, one folder
each, and licences/source-versions.txt lists the Debian source package and
version each part was built from. The game's own licence is in
licences/vermina-saga/.

Built from the game's sources with:
    bash scripts/windows.sh
TEXT
(cd "$build" && zip -qr -X vermina-windows.zip vermina-windows)
echo "wrote $build/vermina-windows.zip"
