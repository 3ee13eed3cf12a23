#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows and packs it into
# build-windows/vermina-windows.zip: the game, its pictures, music and font.
#
# The libraries (SDL2, libpng, libmpg123, FreeType; LAME and GoogleTest for
# the tests) are built once from Debian's own source packages and kept in
# ~/.cache/vermina-windows, one folder per set of source versions.
# `bash scripts/windows.sh --libraries` stops after the libraries.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"
jobs=$(nproc)
host=x86_64-w64-mingw32
sysroot=/usr/$host

# shellcheck disable=SC2086
install_missing $WINDOWS_PACKAGES

cache=${XDG_CACHE_HOME:-$HOME/.cache}/vermina-windows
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
recipe=5  # raise when the way the libraries are built changes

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
      echo "$p $v" >>"$work/versions"
    done
  )
  build_libraries "$prefix" "$work"
  mkdir -p "$prefix/licences"
  for p in libsdl2 libpng1.6 mpg123 freetype; do
    cp "$work/$p/debian/copyright" "$prefix/licences/$p-copyright.txt"
  done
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
cp "$build/cmake/src/vermina.exe" "$stage/"
x86_64-w64-mingw32-strip "$stage/vermina.exe"
cp "$prefix"/bin/libmpg123*.dll "$stage/"
cp -r "$root/gazou" "$root/music" "$stage/"
cp /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$stage/"
cp /usr/share/doc/fonts-ipafont-gothic/copyright "$stage/licences/IPAGothic-copyright.txt"
for f in /usr/share/doc/fonts-ipafont-gothic/Readme_*.txt; do cp "$f" "$stage/licences/IPAGothic-$(basename "$f")"; done
for f in "$prefix"/licences/*; do cp "$f" "$stage/licences/"; done
cp "$prefix/versions" "$stage/licences/source-versions.txt"
sed 's/$/\r/' >"$stage/README.txt" <<TEXT
ヴェルミナサーガ for Windows (64-bit)

Unpack this folder anywhere you may write to and start vermina.exe.
The game keeps your money in Money.dat in this folder, saved when you
press C in the main menu. Close the window to end the game.

Keys: arrow keys to move and choose, Z to swing and decide, X to go back,
C to save (main menu) or sell back (shop), P to pause.

Text is drawn with IPAGothic (ipag.ttf, keep it beside vermina.exe); its
licence is in licences/. The program is statically linked with SDL2,
libpng, zlib and FreeType; libmpg123 (LGPL 2.1) is the separate file
libmpg123-0.dll and may be replaced by any compatible build. The sources
of all of them are the Debian source packages listed in
licences/source-versions.txt.

Built from the game's sources with:
    bash scripts/windows.sh
TEXT
(cd "$build" && zip -qr -X vermina-windows.zip vermina-windows)
echo "wrote $build/vermina-windows.zip"
