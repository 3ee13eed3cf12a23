#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP ask the game to close, as the window's close
# button does: it ends at the next frame with exit code 0 and writes
# nothing (the money file is written only from the main menu).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
start_display

for sig in TERM INT HUP; do
  start_game
  wait_drawn
  press z
  sleep 0.3
  kill -"$sig" "$GAME_PID"
  wait_game $((EXIT_LIMIT + 1))
  [ "$GAME_RC" = 0 ] || fail "SIG$sig: exit code $GAME_RC"
  { [ ! -e "$WORK/Money.dat" ] && [ ! -e "$XDG_DATA_HOME/vermina-saga/Money.dat" ]; } ||
    fail "SIG$sig: a money file was written"
  echo "SIG$sig: exit $GAME_RC"
done
# Held while another window has the focus: a signal still closes it.
start_game
wait_drawn
start_clock
xdotool windowfocus --sync "$CLOCK_WID"
sleep 0.3
kill -TERM "$GAME_PID"
wait_game $((EXIT_LIMIT + 1))
[ "$GAME_RC" = 0 ] || fail "SIGTERM while held: exit code $GAME_RC"
echo PASS
