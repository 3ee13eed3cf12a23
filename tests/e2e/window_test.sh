#!/usr/bin/env bash
# The shipped game in a real X window: its caption and size, closing it as a
# person does, and a second copy refused while the first runs.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
start_display
start_game

name=$(xprop -id "$WID" _NET_WM_NAME)
[[ "$name" == *'"ヴェルミナサーガ"'* ]] || fail "caption: $name"
size=$(xwininfo -id "$WID" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = 800x600 ] || fail "size $size"
hints=$(xprop -id "$WID" WM_NORMAL_HINTS)
[[ "$hints" == *"minimum size: 800 by 600"* && "$hints" == *"maximum size: 800 by 600"* ]] ||
  fail "the window can be resized: $hints"

# A second copy ends at once with -1 (255), opening no window.
start=$(date +%s%N)
(cd "$WORK" && "$GAME") 2>/dev/null
rc=$?
[ "$rc" = 255 ] || fail "second copy exit code $rc"
[ $(( ($(date +%s%N) - start) / 1000000 )) -lt 2000 ] || fail "second copy took too long"
[ "$(xdotool search --pid "$GAME_PID" | wc -l)" -ge 1 ] || fail "first copy lost its window"

# Closed once the title is up: the limit is for a running game, not one
# still loading its files on a busy machine.
wait_drawn
"$CLOSER" "$WID"
wait_game "$EXIT_LIMIT"
[ "$GAME_RC" = 0 ] || fail "exit code after closing: $GAME_RC"
[ ! -e "$WORK/Money.dat" ] || fail "closing wrote Money.dat"

# A copy killed outright does not block the next start.
start_game
kill -9 "$GAME_PID"; wait "$GAME_PID" 2>/dev/null
start_game
wait_drawn
"$CLOSER" "$WID"
wait_game "$EXIT_LIMIT"
[ "$GAME_RC" = 0 ] || fail "restart after a kill: exit code $GAME_RC"
# No display at all: the game says so and ends at once with -1 (255).
start=$(date +%s%N)
(cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY "$GAME") 2>"$WORK/nodisplay.txt"
rc=$?
[ "$rc" = 255 ] || fail "without a display: exit code $rc"
grep -q "no display" "$WORK/nodisplay.txt" || fail "without a display: no message"
[ $(( ($(date +%s%N) - start) / 1000000 )) -lt 3000 ] || fail "without a display it took too long"
echo PASS
