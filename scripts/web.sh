#!/usr/bin/env bash
# Builds the browser version into build-web/site/ and serves it at
# http://127.0.0.1:8000/ until stopped (--build-only: build and stop).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=packages.sh
. "$root/scripts/packages.sh"
build_only=0
[ "${1:-}" = "--build-only" ] && build_only=1

# shellcheck disable=SC2086 # the lists split into package names
install_missing $WEB_PACKAGES
out=$root/build-web

# zlib, libpng and mpg123 from Debian's own sources (emscripten's ports would
# download theirs from elsewhere), each unpacked once into build-web/deps.
# shellcheck source=lib/debian_sources.sh
. "$root/scripts/lib/debian_sources.sh"
deps=$out/deps
for pair in zlib:zlib libpng1.6:libpng mpg123:mpg123; do
  package=${pair%%:*} name=${pair##*:}
  [ -f "$deps/$name/.done" ] && continue
  [ ${#debian_apt_opts[@]} -gt 0 ] || debian_sources_update "$deps/apt" \
    "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main"
  rm -rf "${deps:?}/$name" "$deps/$name.tmp" && mkdir -p "$deps/$name.tmp"
  (
    cd "$deps/$name.tmp"
    version=$(debian_fetch_source "$package")
    # Upstream's sources as they are; unpacked by hand, with Debian's
    # patches, where dpkg-source refuses (a signature file the .dsc lists
    # missing from the mirror).
    dpkg-source -x --skip-debianization ./*.dsc src >/dev/null 2>&1 ||
      { rm -rf src && debian_unpack_source "$package" "$version" src; }
  )
  [ -f "$deps/$name.tmp/src/Makefile.in" ] || [ -f "$deps/$name.tmp/src/CMakeLists.txt" ] ||
    [ -f "$deps/$name.tmp/src/configure" ] || { echo "web.sh: could not unpack $package" >&2; exit 1; }
  mv "$deps/$name.tmp/src" "$deps/$name"
  rm -rf "$deps/$name.tmp"
  touch "$deps/$name/.done"
done

# The glyphs come from FreeType on this machine, baked once per change: every
# character of the game's texts, of every catalogue's translations and of the
# pseudo-language's accented letters.
mapfile -t glyph_sources < <(sed -n "/^[^#]/s|^|$root/src/|p" "$root/src/game_sources.txt")
mapfile -t catalogues < <(sed -n "/^[a-zA-Z]/s|.*|$root/po/&.po|p" "$root/po/LINGUAS")
glyph_sources+=("${catalogues[@]}" "$root/src/platform/core/language/language.cpp")
baker=$out/bake_glyphs
glyph_code=("$root/web/bake_glyphs.cpp" "$root/src/platform/core/text/glyph_freetype.cpp"
  "$root/src/platform/posix/font_face.cpp")
if [ ! -x "$baker" ] || [ -n "$(find "${glyph_code[@]}" "$root/src/platform/core/text/glyph_source.h" \
    "$root/src/platform/core/text/font_face.h" -newer "$baker")" ]; then
  read -ra font_flags <<<"$(pkg-config --cflags --libs freetype2 fontconfig)"
  g++ -O2 -std=c++20 -I"$root/src" "${glyph_code[@]}" "${font_flags[@]}" -o "$baker"
fi
if [ ! -f "$out/glyphs.bin" ] || [ -n "$(find "${glyph_sources[@]}" "$baker" -newer "$out/glyphs.bin")" ]; then
  "$baker" "$out/glyphs.bin" "${glyph_sources[@]}"
fi

# Debian's emscripten needs its optimiser's acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs
if [ ! -f "$out/cmake/CMakeCache.txt" ]; then
  emcmake cmake -S "$root/web" --preset web >/dev/null
fi
cmake --build "$out/cmake" -j"$(nproc)" --target vermina site
echo "Built: $out/site/"

[ "$build_only" = 1 ] && exit 0
echo "Serving ヴェルミナサーガ at http://127.0.0.1:8000/ (Ctrl+C stops)"
# With the headers that make the page cross-origin isolated (its clock is
# then exact; see web/sw.js).
exec python3 - "$out/site" <<'EOF'
import functools, http.server, sys

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript'}

    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        super().end_headers()

server = http.server.ThreadingHTTPServer(('127.0.0.1', 8000), functools.partial(Handler, directory=sys.argv[1]))
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
EOF
