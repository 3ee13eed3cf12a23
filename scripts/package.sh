#!/usr/bin/env bash
# Builds the Debian package of the game (a release build, as play.sh makes)
# and prints where it is. Install it with:
#   sudo apt install ./build-release/vermina-saga_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"

# shellcheck disable=SC2086
install_missing $RUN_PACKAGES dpkg-dev file
cmake -S "$root" -B "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DVERMINA_BENCH=OFF \
  -DVERMINA_TESTS=OFF -DVERMINA_TOOLS=OFF >/dev/null
cmake --build "$root/build-release" -j"$(nproc)" --target vermina
(cd "$root/build-release" && cpack -G DEB >/dev/null)
ls "$root"/build-release/vermina-saga_*.deb
