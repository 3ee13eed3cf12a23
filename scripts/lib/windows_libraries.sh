# The libraries of the Windows build (SDL2, libpng, libmpg123, FreeType; LAME
# and GoogleTest for the tests), built once from Debian's own source
# packages and kept, with the licence texts of those sources, in
# ~/.cache/vermina-win64, one folder per set of source versions.
# Sourced by windows.sh: prepare_libraries leaves that folder in $prefix.
# shellcheck shell=bash
# shellcheck source=debian_sources.sh
. "${root:?}/scripts/lib/debian_sources.sh"
host=x86_64-w64-mingw32
sysroot=/usr/$host
jobs=$(nproc)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vermina-win64
mkdir -p "$cache"

toolchain=$root/cmake/windows_toolchain.cmake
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
  local lines
  mapfile -t lines < <(debian_machine_source_lines)
  debian_sources_update "$cache/apt" "${lines[@]}"
  local key p v
  key="r$recipe-googletest=$(dpkg-query -W -f='${Version}' googletest)-gcc=$(x86_64-w64-mingw32-gcc-posix -dumpversion)"
  for p in libsdl2 libpng1.6 mpg123 freetype lame; do
    v=$(debian_source_versions "$p" | head -n 1)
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
    cd "$work/download" || exit 1
    for p in libsdl2 libpng1.6 mpg123 freetype lame; do
      v=$(debian_fetch_source "$p")
      debian_unpack_source "$p" "$v" "$work/$p"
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
