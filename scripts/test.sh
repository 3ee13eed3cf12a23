#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"

# shellcheck disable=SC2086
install_missing $TEST_PACKAGES
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERMINA_WERROR=ON >/dev/null
cmake --build "$root/build" -j"$(nproc)"
cd "$root/build"
ctest -j"$(nproc)" --output-on-failure
