#!/usr/bin/env bash
# The browser build's test: builds it (scripts/web.sh --build-only), makes
# the native reference frames with the headless backend, checks the baked
# glyphs against the catalogues, and plays the page in Debian's headless
# chromium and firefox-esr through puppeteer-core.
# Usage: test_web.sh [NATIVE_BUILD_DIR]   (default build/, configured as the
# dev preset if missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=${1:-$root/build}
# shellcheck source=packages.sh
. "$root/scripts/packages.sh"

# shellcheck disable=SC2086 # the lists split into package names
install_missing $WEB_TEST_PACKAGES
bash "$root/scripts/web.sh" --build-only
# The pixel runs' vector code at every strength, under node.
NODE_PATH=/usr/share/nodejs cmake --build "$root/build-web/cmake" --target pixel_runs_check -j"$(nproc)" >/dev/null
node --no-experimental-fetch "$root/build-web/cmake/pixel_runs_check.js"
# Every character of every catalogue and of the pseudo-language among the baked glyphs.
node "$root/tests/web/glyph_cover_check.js" "$root/build-web/glyphs.bin" "$root"

[ -f "$native/CMakeCache.txt" ] || cmake -S "$root" --preset dev -B "$native" >/dev/null
cmake --build "$native" -j"$(nproc)" --target web_reference_frames demo_tool
reference=$root/build-web/reference
rm -rf "$reference"
"$native/tests/web_reference_frames" "$root" "$reference"

# puppeteer-core brings no browser of its own: the test starts /usr/bin/chromium
# and /usr/bin/firefox-esr.
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
# The sound mixer as the audio thread runs it, then the page in both browsers.
node "$root/tests/web/sound_test.js" "$root/build-web/site"
node "$root/tests/web/web_test.js" "$root/build-web/site" "$reference"
# Demos between the page and the native game.
node "$root/tests/web/demo_test.js" "$root/build-web/site" "$native/tests/demo_tool" "$root"
