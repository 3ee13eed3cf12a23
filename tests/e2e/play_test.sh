#!/usr/bin/env bash
# The shipped game played as a person plays it: keys typed into the real
# window, the screen read back, the money file checked byte by byte.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
start_display

# 1. No money file: title, Z to the menu, C saves the start amount.
start_game
wait_drawn
save_from_title
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
[ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"

# 2. 1000 yen in the file: the shop shows it.
printf '\xe8\x03\x00\x00' >"$WORK/Money.dat"
start_game
wait_drawn
press z
sleep 0.2
press Down
press z
sleep 0.3
shoot "$WORK/shop.png"
[ "$(count_colour "$WORK/shop.png" 160x22+40+20 '#FFFFFF')" -gt 50 ] || fail "no money line in the shop"
[ "$(count_colour "$WORK/shop.png" 460x50+100+545 '#FFFFFF')" -gt 200 ] || fail "no shop hints"
press x
sleep 0.2

# 3. A battle: the opening conversation, the siren holds the game, then
# play; P opens the pause overlay.
press z
sleep 0.5
shoot "$WORK/talk.png"
[ "$(count_colour "$WORK/talk.png" 130x22+660+558 '#FFFFFF')" -gt 40 ] || fail "no conversation box"
talk_through_opening
sleep 0.5
press p
sleep 0.3
shoot "$WORK/pause.png"
[ "$(count_bright "$WORK/pause.png" 140x22+330+205 180)" -gt 60 ] || fail "no pause overlay"
# The window is sent only what changed from frame to frame; the paused
# frame sent whole again (the focus gone and back) looks the same.
start_clock
xdotool windowfocus --sync "$CLOCK_WID"
sleep 0.3
kill "${EXTRA_PIDS##* }"
xdotool windowfocus --sync "$WID"
sleep 0.5
shoot "$WORK/pause_whole.png"
[ "$(compare -metric AE "$WORK/pause.png" "$WORK/pause_whole.png" null: 2>&1)" = 0 ] ||
  fail "the frame built from changes differs from the whole frame"
cp "$WORK"/*.png "${ARTIFACTS:-/tmp}/" 2>/dev/null || true
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
[ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
[ "$(bytes_of "$WORK/Money.dat")" = "e8 03 00 00" ] || fail "closing wrote the money file"
echo PASS
