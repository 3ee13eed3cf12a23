#!/usr/bin/env bash
# A start-up problem that leaves the player without text, pictures or
# sound (no font, no asset folder) is also shown in a message box, once,
# while the game goes on: it draws, answers its close button and ends with
# exit code 0, the box still up for the player to read.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
start_display

# Shown windows with the game's caption other than the game's own: boxes.
boxes() {
  local game w
  game=$(printf '0x%x' "${WID:-0}")
  for w in $(xwininfo -root -children | awk '/"ヴェルミナサーガ"/ {print $1}'); do
    [ "$w" = "$game" ] && continue
    xwininfo -id "$w" 2>/dev/null | grep -q 'IsViewable' && echo "$w"
  done
}
# A generous limit: a busy machine (and a sanitizer build) is slow to open
# a second connection to the display and draw the box.
wait_boxes() {
  for _ in $(seq 1200); do [ "$(boxes | wc -l)" -ge "$1" ] && return 0; sleep 0.05; done
  fail "$2: $(boxes | wc -l) boxes, not $1"
}
close_game() {
  "$CLOSER" "$WID"
  wait_game $((EXIT_LIMIT + 1))
  [ "$GAME_RC" = 0 ] || fail "$1: exit code $GAME_RC"
}

# All there: no box.
start_game
wait_drawn
sleep 1
[ -z "$(boxes)" ] || fail "a box with nothing missing"
close_game "all there"

# No font: fontconfig knows of none.
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$WORK/no-fonts.conf"
FONTCONFIG_FILE="$WORK/no-fonts.conf" start_game
wait_boxes 1 "no font"
wait_drawn
box=$(boxes)
# The box fits on the screen.
width=$(xwininfo -id "$box" | awk '/Width:/ {print $2}')
[ "$width" -le 1024 ] || fail "no font: a box $width pixels wide"
close_game "no font"
[ "$(boxes)" = "$box" ] || fail "no font: the box went with the game"
# The box holds nothing of the game's: the game starts again beside it.
FONTCONFIG_FILE="$WORK/no-fonts.conf" start_game
wait_boxes 2 "started again"
close_game "started again"
for b in $(boxes); do xdotool windowkill "$b"; done
for _ in $(seq 100); do [ -z "$(boxes)" ] && break; sleep 0.05; done
[ -z "$(boxes)" ] || fail "the boxes stayed"

# No asset folder where the game looks (the working folder, then the
# player's data folder): one box, the game still answering.
rm -rf "$WORK/gazou" "$WORK/music"
start_game
wait_boxes 1 "no assets"
sleep 1
[ "$(boxes | wc -l)" = 1 ] || fail "no assets: not one box"
close_game "no assets"
echo PASS
