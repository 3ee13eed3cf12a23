#!/usr/bin/env bash
# The browser version's figures beside the native ones, in one run: serves
# the built page (build-web/site), the heavy-frame page (build-web/cmake/
# bench) and a floor page (a still canvas, an empty animation-frame loop and
# the menu's music in an <audio> element) to Debian's headless chromium,
# and times the native heavy frame and the same busy battle natively
# (build/bench/game_bench) between.
#   bash bench/web_figures.sh        (from the repository root)
# Builds what is missing first: the page (scripts/web.sh), the browser's
# frame benchmark and the native game_bench. VERMINA_FIGURES_TIMEDEMO=1
# also plays the native timedemo (two minutes) for the battle's frame.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export NODE_PATH=/usr/share/nodejs
log=$(mktemp)
trap 'rm -f "$log"' EXIT
quiet() { "$@" >"$log" 2>&1 || { cat "$log"; exit 1; }; }
quiet bash scripts/web.sh --build-only
quiet cmake --build build-web/cmake --target frame_bench -j2
[ -f build/CMakeCache.txt ] || quiet cmake --preset dev
quiet cmake --build build --target game_bench -j2
[ -d tests/web/node_modules ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
build/bench/game_bench --benchmark_filter='BM_HeavyFrame/' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null |
  awk '/HeavyFrame.*_median/ {print "native: heavy frame " $4 " us CPU per frame drawn and rasterised (median of 3)"}'
build/bench/game_bench --benchmark_filter='BM_BusyBattle' 2>/dev/null |
  sed -n 's/.* frames=\([0-9.k]*\) mean_us=\([0-9]*\)[0-9.]* median_us=\([0-9]*\).*/native: game'"'"'s own work per busy battle frame: mean \2 us, median \3 us CPU over \1 frames (3 runs of 600, headless, the page'"'"'s keys and conversion)/p'
if [ "${VERMINA_FIGURES_TIMEDEMO:-0}" = 1 ]; then
  build/bench/game_bench --benchmark_filter=Timedemo 2>/dev/null |
    sed -n 's/.* battle_us=\([0-9.]*\).*/native: game'"'"'s own work per battle frame \1 us CPU (timedemo, headless)/p'
fi
NODE_PATH=tests/web/node_modules node bench/web/figures.js build-web/site build-web/cmake/bench music
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
