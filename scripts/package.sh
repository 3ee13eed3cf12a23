#!/usr/bin/env bash
# Builds the Debian package of the game (a release build, as play.sh makes)
# and prints where it is. Install it with:
#   sudo apt install ./build-release/vermina-saga_*.deb
#
# The package names whoever makes it as its maintainer: set DEBFULLNAME and
# DEBEMAIL (as for Debian's own tools), or VERMINA_MAINTAINER="Name <address>".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=packages.sh
. "$root/scripts/packages.sh"

# shellcheck disable=SC2086 # the lists split into package names
install_missing $RUN_PACKAGES dpkg-dev file binutils
cmake -S "$root" --preset release >/dev/null
cmake --build "$root/build-release" -j"$(nproc)" --target vermina vermina_manual catalogues vermina_desktop_files
if [ -z "${VERMINA_MAINTAINER:-}${DEBEMAIL:-}" ]; then
  echo "No maintainer named (DEBFULLNAME and DEBEMAIL, or VERMINA_MAINTAINER): the package" >&2
  echo "names this account, $(id -un), at $(hostname --fqdn 2>/dev/null || hostname)." >&2
fi
(cd "$root/build-release" && cpack -G DEB >/dev/null)
ls "$root"/build-release/vermina-saga_*.deb
