#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game from
# the repository root (where gazou/, music/ and Money.dat live).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=packages.sh
. "$root/scripts/packages.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "ヴェルミナサーガ needs a graphical desktop: no display was found (DISPLAY is not set)." >&2
  echo "Start it from a terminal inside your desktop session." >&2
  exit 1
fi

# shellcheck disable=SC2086 # the lists split into package names
install_missing $RUN_PACKAGES
cmake -S "$root" --preset release >/dev/null
cmake --build "$root/build-release" -j"$(nproc)" --target vermina
cd "$root"
exec "$root/build-release/src/vermina"
