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
# core/'s sub-folders are core: each other's headers spelled from src/, their own bare.
put platform/core/draw/images.h '#include "platform/core/raster.h"'
put platform/core/sound/mixer.cpp '#include "mixer.h"' '#include "platform/core/draw/images.h"' '#include <mpg123.h>'
put platform/core/sound/mixer.h '#include "platform/core/backend.h"'
put platform/core/backend.h '#include "platform/core/sound/mixer.h"'
put platform/sdl/keymap.h '#pragma once'
put platform/sdl/backend.cpp '#include <SDL.h>' '#include "keymap.h"' '#include "platform/core/raster.h"' \
  '#include "platform/sdl/keymap.h"' '#include "platform/core/draw/images.h"'
put platform/posix/files.cpp '#include <unistd.h>' '#include "platform/core/raster.h"'
put shell/state.cpp '#include "platform/draw.h"' '#include "shell/state.h"' '#include <cstring>'
bash "$check" "$tree" >"$tree/check.out" || { cat "$tree/check.out"; echo "a clean tree was refused"; exit 1; }

# One crossing of each kind, each on a line of its own.
put shell/bad.cpp '#include "platform/core/raster.h"' '#include <SDL.h>'
put platform/text.h '#include "platform/core/raster.h"'
put platform/core/bad.cpp '#include "platform/sdl/keymap.h"' '#include <unistd.h>'
put platform/sdl/bad.cpp '#include "platform/posix/x.h"'
put platform/posix/bad.cpp '#include "missing.h"' '#include "shell/state.h"'
# The same crossings from and into core/'s sub-folders.
put platform/core/draw/bad.cpp '#include "platform/sdl/keymap.h"' '#include <SDL.h>' '#include "mixer.h"' \
  '#include "shell/state.h"'
put screens/bad.cpp '#include "platform/core/sound/mixer.h"'
put platform/draw.h '#include <cstdint>' '#include "platform/window.h"' '#include "platform/core/draw/images.h"'
put platform/sdl/bad2.cpp '#include "platform/posix/sub/x.h"'
put platform/extra/new.cpp '#include <cstdint>'
expected=(shell/bad.cpp:1 shell/bad.cpp:2 platform/text.h:1 platform/core/bad.cpp:1 platform/core/bad.cpp:2
  platform/sdl/bad.cpp:1 platform/posix/bad.cpp:1 platform/posix/bad.cpp:2 "platform/extra/new.cpp:"
  platform/core/draw/bad.cpp:1 platform/core/draw/bad.cpp:2 platform/core/draw/bad.cpp:3 platform/core/draw/bad.cpp:4
  screens/bad.cpp:1 platform/draw.h:3 platform/sdl/bad2.cpp:1)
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
