#!/usr/bin/env bash
# F11 and Alt+Enter without a window manager (nobody answers a request to
# go full screen): a storm of presses never holds the game, a close after
# it is obeyed within the usual limit, and full screen shows the picture
# whole in the middle of the screen.
SCREEN=1024x768x24
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
start_display

geometry() { xwininfo -id "$WID" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# The main menu stands still: a fair picture to compare.
start_game
wait_drawn
press z
sleep 0.5
shoot "$WORK/window.png"
xdotool key F11
for _ in $(seq 300); do [ "$(geometry)" = 1024x768 ] && break; sleep 0.1; done
[ "$(geometry)" = 1024x768 ] || fail "full screen is a window of $(geometry)"
# The picture comes at the next frame drawn at the new size.
for _ in $(seq 100); do
  import -window root -crop 800x600+112+84 +repage "$WORK/middle.png"
  [ "$(compare -metric AE "$WORK/window.png" "$WORK/middle.png" null: 2>&1)" = 0 ] && break
  sleep 0.2
done
[ "$(compare -metric AE "$WORK/window.png" "$WORK/middle.png" null: 2>&1)" = 0 ] ||
  fail "full screen does not show the whole picture in the middle"
xdotool key F11
for _ in $(seq 300); do [ "$(geometry)" = 800x600 ] && break; sleep 0.1; done
[ "$(geometry)" = 800x600 ] || fail "back from full screen the window is $(geometry)"

# Forty presses of each, as fast as xdotool types, then the close button.
xdotool key --delay 5 --repeat 40 F11
xdotool key --delay 5 --repeat 40 alt+Return
t0=$(now_ms)
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
echo "close after the storm: ended in $(( $(now_ms) - t0 )) ms"
[ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
echo PASS
