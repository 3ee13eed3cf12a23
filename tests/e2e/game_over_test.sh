#!/usr/bin/env bash
# A run lost in the real window: through the opening conversation, then the
# hero stands aside while the slimes walk past the castle until no life is
# left. The game-over screen is black with the red banner; Z leads back to
# the menu.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
start_display
start_game
wait_drawn
press z
sleep 0.3
press z   # "ゲームスタート"
sleep 0.5
talk_through_opening

# Five slimes get through one after another; the first needs about 15 s.
for _ in $(seq 120); do
  sleep 1
  shoot "$WORK/now.png"
  [ "$(count_colour "$WORK/now.png" 420x60+200+240 '#FF0000')" -gt 200 ] && break
done
shoot "$WORK/over.png"
[ "$(count_colour "$WORK/over.png" 420x60+200+240 '#FF0000')" -gt 200 ] || fail "no red game-over banner"
[ "$(count_colour "$WORK/over.png" 800x200+0+0 '#000000')" -eq 160000 ] || fail "the game-over screen is not black above the banner"
press z
sleep 0.3
shoot "$WORK/menu.png"
[ "$(count_colour "$WORK/menu.png" 700x30+20+560 '#FFFFFF')" -gt 100 ] || fail "Z did not lead to the menu"
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
[ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
echo PASS
