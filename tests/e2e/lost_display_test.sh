#!/usr/bin/env bash
# The X server goes away under the game (the player logs out, a remote
# session drops): from the title, the menu, a battle, held inactive and
# the middle of start-up the game ends at once with exit code 1 and one
# line on stderr, never an abort or a core dump.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
start_display

# A fresh X server for the next start, in the same working folder.
new_display() {
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  start_xvfb
}

# Kills the X server under the running game and checks how the game ends.
lose_display() {
  local before after
  before=$(grep -c '' "$WORK/stderr.txt")
  kill -KILL "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null
  wait_game $((EXIT_LIMIT + 1))
  after=$(tail -n +"$((before + 1))" "$WORK/stderr.txt")
  [ "$GAME_RC" = 1 ] || fail "$1: exit code $GAME_RC, said: $after"
  [ "$(printf '%s\n' "$after" | grep -c .)" = 1 ] || fail "$1: not one line on stderr: $after"
  [[ "$after" == ヴェルミナサーガ:* ]] || fail "$1: a line not the game's own: $after"
  echo "$1: exit $GAME_RC, said: $after"
}

start_game
wait_drawn
lose_display "on the title"

new_display
start_game
wait_drawn
press z
sleep 0.3
lose_display "in the main menu"

new_display
start_game
wait_drawn
press z
sleep 0.3
press z
sleep 0.5
lose_display "in a battle"

# Held while another window has the focus.
new_display
start_game
wait_drawn
start_clock
xdotool windowfocus --sync "$CLOCK_WID"
sleep 0.3
lose_display "held while inactive"

# Start-up held up by large pictures: the window is open, the pictures
# are still loading.
new_display
convert -size 8192x2048 xc:'#102030' "$WORK/big.png"
for f in "$WORK"/gazou/*.png; do cp "$WORK/big.png" "$f"; done
start_game
sleep 0.3
lose_display "during start-up"
echo PASS
