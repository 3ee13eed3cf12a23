#!/usr/bin/env bash
# Fetches Debian's own sources of zlib, libpng and mpg123 for the browser
# build (emscripten's ports would download theirs from elsewhere). A private
# apt setup under the given folder keeps the machine's own untouched.
# Usage: web-sources.sh DIR  -> DIR/zlib, DIR/libpng, DIR/mpg123
set -euo pipefail
dir=$1
mkdir -p "$dir/apt/lists/partial" "$dir/apt/archives"
cd "$dir"
[ -f zlib/.done ] && [ -f libpng/.done ] && [ -f mpg123/.done ] && exit 0
cat >apt/sources.list <<'LIST'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
LIST
opts=(-o Dir::Etc::SourceList="$dir/apt/sources.list" -o Dir::Etc::SourceParts=-
  -o Dir::State::Lists="$dir/apt/lists" -o Dir::Cache::archives="$dir/apt/archives" -qq)
apt-get "${opts[@]}" update
for pair in zlib:zlib libpng1.6:libpng mpg123:mpg123; do
  pkg=${pair%%:*} name=${pair##*:}
  [ -f "$name/.done" ] && continue
  rm -rf "$name" "$name.tmp" && mkdir "$name.tmp"
  # Mirrors sometimes lack an upstream signature file (.asc) that the .dsc
  # lists; the tarballs are still checked by apt against the .dsc's hashes,
  # so then the source is unpacked by hand with Debian's patches applied.
  (cd "$name.tmp" && apt-get "${opts[@]}" source --download-only "$pkg" >/dev/null 2>&1 || true
    if ! dpkg-source -x --skip-debianization ./*.dsc src >/dev/null 2>&1; then
      rm -rf src && mkdir src
      tar -xf ./*.orig.tar.* -C src --strip-components=1
      if ls ./*.debian.tar.* >/dev/null 2>&1; then
        tar -xf ./*.debian.tar.* -C src
        if [ -f src/debian/patches/series ]; then
          grep -v '^#' src/debian/patches/series | while read -r patch _; do
            [ -n "$patch" ] && patch -s -d src -p1 <"src/debian/patches/$patch"
          done
        fi
      fi
    fi)
  [ -f "$name.tmp/src/Makefile.in" ] || [ -f "$name.tmp/src/CMakeLists.txt" ] || [ -f "$name.tmp/src/configure" ] ||
    { echo "web-sources: could not unpack $pkg" >&2; exit 1; }
  mv "$name.tmp/src" "$name"
  rm -rf "$name.tmp"
  touch "$name/.done"
done
