#!/usr/bin/env bash
# A window moved over the game and away again leaves the game's picture
# whole: while the game runs, while it is held (another window has the
# focus) and while a sound holds it (the siren of the opening conversation).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
start_display
# The siren made as long as the battle music, so that the checks (a few
# seconds on a busy machine) fit inside the wait.
cp "$WORK/music/back1.mp3" "$WORK/music/siren.mp3"
start_game
wait_drawn

start_clock -update 1

# Shoots the game, covers it with the clock and uncovers it; the game must
# show the picture it showed before ($1 names the case).
cover_and_uncover() {
  shoot "$WORK/before.png"
  xdotool windowmove --sync "$CLOCK_WID" 400 300
  sleep 0.3
  shoot "$WORK/covered.png"
  [ "$(compare -metric AE "$WORK/before.png" "$WORK/covered.png" null: 2>&1)" != 0 ] ||
    fail "$1: the clock never covered the game"
  xdotool windowmove --sync "$CLOCK_WID" 0 0
  sleep 0.3
  shoot "$WORK/after.png"
  local diff
  diff=$(compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1)
  [ "$diff" = 0 ] || { cp "$WORK/after.png" "/tmp/repaint-$$.png"; fail "$1: $diff pixels left wrong after the clock went away"; }
}

# Held: the clock has the focus.
xdotool windowfocus --sync "$CLOCK_WID"
sleep 0.3
cover_and_uncover "held"

# Back in play, into the opening conversation up to the siren.
xdotool windowfocus --sync "$WID"
sleep 0.3
press z
sleep 0.3
press z
sleep 0.5
for _ in $(seq 9); do
  press z
  sleep 0.1
done
sleep 1
cover_and_uncover "during the siren"
shoot "$WORK/still.png"
[ "$(compare -metric AE "$WORK/before.png" "$WORK/still.png" null: 2>&1)" = 0 ] ||
  fail "the siren ended before the checks did"

"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
[ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
echo PASS
