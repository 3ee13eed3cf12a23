#!/usr/bin/env bash
# The real game's figures as a player's machine pays them, under a private
# Xvfb: per still screen the processor share over 10 s (all threads), the
# peak memory (VmHWM), and start-up (title first drawn) against a bare
# decode of the same assets. Several binaries are measured side by side,
# taking turns, so a loaded machine weighs on each alike.
#   bash bench/real_figures.sh build/src/vermina [OTHER_BINARY ...]
# Run from the repository root after building real_startup and game_bench.
# VERMINA_FIGURES_GAME_OVER=1 also waits (about a minute) for game over.
set -u
ROOT=$(pwd)
STARTUP=$ROOT/build/bench/real_startup
BENCH=$ROOT/build/bench/game_bench
[ $# -ge 1 ] || { echo "usage: $0 GAME [GAME ...]" >&2; exit 2; }
for tool in Xvfb xdotool "$STARTUP" "$BENCH"; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done
GAMES=()
for g in "$@"; do GAMES+=("$(realpath "$g")"); done

fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.05; done
DISPLAY=":$(cat "$fd_file")"
export DISPLAY
rm -f "$fd_file"
WORK=$(mktemp -d)
cp -r gazou music "$WORK/"
GAME_PID=
trap 'kill $GAME_PID 2>/dev/null; kill $XVFB_PID; wait $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT

# Processor time of every thread of the game so far, in nanoseconds (the
# scheduler's own count: finer than the 10 ms ticks of /proc/PID/stat).
ns_of() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d", ns}'; }
press() { xdotool key --window "$WID" "$1"; sleep 0.3; }
# Processor share of the game over 10 s, in per cent of one core.
share() {
  local t0 t1 s0 s1
  t0=$(ns_of "$GAME_PID"); s0=$(date +%s%N)
  sleep 10
  t1=$(ns_of "$GAME_PID"); s1=$(date +%s%N)
  awk -v t="$((t1 - t0))" -v ns="$((s1 - s0))" 'BEGIN { printf "%.2f", 100 * t / ns }'
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
# Start-up: five rounds, the binaries taking turns.
declare -A DRAWN
for _ in 1 2 3 4 5; do
  for g in "${GAMES[@]}"; do
    ms=$(cd "$WORK" && "$STARTUP" "$g" 2>/dev/null | sed -n 's/.*title drawn after \([0-9]*\) ms/\1/p')
    DRAWN[$g]="${DRAWN[$g]:-} $ms"
  done
done
BARE=$(cd "$ROOT" && "$BENCH" --benchmark_filter='BM_BareDecode' 2>/dev/null |
  awk '/^BM_BareDecode/ {print $2; exit}')
echo "bare decode of gazou/ and music/: $BARE ms (wall, one thread)"
for g in "${GAMES[@]}"; do
  read -ra runs <<<"${DRAWN[$g]}"
  median=$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 3p)
  awk -v m="$median" -v b="$BARE" -v all="${DRAWN[$g]}" -v g="$g" \
    'BEGIN { printf "%s: title drawn after%s ms (median %d ms = %.2f x the bare decode)\n", g, all, m, m / b }'
done

# Still screens, one binary after the other.
for g in "${GAMES[@]}"; do
  (cd "$WORK" && rm -f Money.dat && exec "$g") 2>/dev/null &
  GAME_PID=$!
  WID=
  for _ in $(seq 200); do
    WID=$(xdotool search --pid "$GAME_PID" 2>/dev/null | head -n 1)
    [ -n "$WID" ] && break
    sleep 0.05
  done
  sleep 22  # the title's prologue plays out (about 19 s) and its troop runs off
  line="title $(share)%"
  press z
  line="$line, menu $(share)%"
  press Down; press Down; press z
  line="$line, help $(share)%"
  press z; press Down; press z
  line="$line, status $(share)%"
  press z; press Up; press Up; press Up; press z
  sleep 0.5
  for _ in $(seq 9); do press z; done
  sleep 5
  for _ in $(seq 10); do press z; done
  press p
  line="$line, pause $(share)%"
  if [ "${VERMINA_FIGURES_GAME_OVER:-0}" = 1 ]; then
    press p
    sleep 75  # five slimes walk past the castle
    line="$line, game over $(share)%"
  fi
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$GAME_PID/status")
  echo "$g: $line; peak memory $((hwm / 1024)) MB"
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
