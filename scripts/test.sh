#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test; builds
# the browser version and plays it in headless chromium; then builds again
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole
# suite once more (with a shorter soak); last, cross-builds for Windows and
# tests that under wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=packages.sh
. "$root/scripts/packages.sh"
jobs=$(nproc)

# shellcheck disable=SC2086 # the lists split into package names
install_missing $TEST_PACKAGES $PACKAGE_TEST_PACKAGES

echo "== build and test"
cmake -S "$root" --preset dev >/dev/null
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && ctest -j"$jobs" --output-on-failure)

echo "== browser build and test"
bash "$root/scripts/test_web.sh" "$root/build"

echo "== build and test with sanitizers"
cmake -S "$root" --preset sanitize >/dev/null
cmake --build "$root/build-sanitize" -j"$jobs"
# The asset tests rebuild every file with the tools; once is enough.
(cd "$root/build-sanitize" && VERMINA_SOAK_FRAMES=30000 ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest -j"$jobs" --output-on-failure -E '^assets_')

echo "== Windows build under wine"
bash "$root/scripts/test_windows.sh"
