#!/usr/bin/env bash
# The include check itself: a small tree with one crossing of each kind must
# be refused line by line, and the same tree without them accepted.
set -euo pipefail
check=$(dirname "$0")/include_rules.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

put() {  # path, then its lines
  local path=$tree/$1
  shift
  mkdir -p "$(dirname "$path")"
  printf '%s\n' "$@" >"$path"
}
# Allowed includes only.
put platform/draw.h '#include <cstdint>' '#include "platform/window.h"'
put platform/window.h '#pragma once'
put platform/core/raster.h '#include "platform/draw.h"'
put platform/core/raster.cpp '#include "raster.h"' '#include <png.h>' '#include <thread>'
put platform/sdl/keymap.h '#pragma once'
put platform/sdl/backend.cpp '#include <SDL.h>' '#include "keymap.h"' '#include "platform/core/raster.h"' \
  '#include "platform/sdl/keymap.h"'
put platform/posix/files.cpp '#include <unistd.h>' '#include "platform/core/raster.h"'
put shell/state.cpp '#include "platform/draw.h"' '#include "shell/state.h"' '#include <cstring>'
bash "$check" "$tree" >"$tree/check.out" || { cat "$tree/check.out"; echo "a clean tree was refused"; exit 1; }

# One crossing of each kind, each on a line of its own.
put shell/bad.cpp '#include "platform/core/raster.h"' '#include <SDL.h>'
put platform/text.h '#include "platform/core/raster.h"'
put platform/core/bad.cpp '#include "platform/sdl/keymap.h"' '#include <unistd.h>'
put platform/sdl/bad.cpp '#include "platform/posix/x.h"'
put platform/posix/bad.cpp '#include "missing.h"' '#include "shell/state.h"'
put platform/extra/new.cpp '#include <cstdint>'
expected=(shell/bad.cpp:1 shell/bad.cpp:2 platform/text.h:1 platform/core/bad.cpp:1 platform/core/bad.cpp:2
  platform/sdl/bad.cpp:1 platform/posix/bad.cpp:1 platform/posix/bad.cpp:2 "platform/extra/new.cpp:")
if bash "$check" "$tree" >"$tree/check.out"; then
  cat "$tree/check.out"
  echo "crossings were accepted"
  exit 1
fi
status=0
for place in "${expected[@]}"; do
  grep -q "^$place" "$tree/check.out" || { echo "not reported: $place"; status=1; }
done
grep -q "^${#expected[@]} include(s) cross" "$tree/check.out" || { echo "wrong count:"; status=1; }
[ "$status" = 0 ] || cat "$tree/check.out"
exit $status
