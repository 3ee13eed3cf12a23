#!/usr/bin/env bash
# Full screen and the larger window on a 1920 x 1200 screen: F11 and
# Alt+Enter switch, --fullscreen starts there, --scale N (or the settings
# file's scale) grows the window; every scaled picture is exactly the
# 800 x 600 one, each pixel a whole block, with black bars.
SCREEN=1920x1200x24
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
start_display
openbox >/dev/null 2>&1 &
EXTRA_PIDS=$!
sleep 0.5

geometry() { xwininfo -id "$WID" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
# Waits for the window to take size $1.
wait_size() {
  for _ in $(seq 50); do [ "$(geometry)" = "$1" ] && { sleep 0.3; return 0; }; sleep 0.1; done
  fail "the window is $(geometry), not $1"
}
# Pixels of image $1 that differ from image $2.
differ() { compare -metric AE "$1" "$2" null: 2>&1; }
whole_screen() { import -window root "$1"; }

# The main menu stands still: a fair picture to compare.
start_game
wait_drawn
press z
sleep 0.5
shoot "$WORK/window.png"
convert "$WORK/window.png" -sample 200% -bordercolor black -border 160x0 "$WORK/expected_full.png"

xdotool key F11
wait_size 1920x1200
whole_screen "$WORK/full.png"
[ "$(differ "$WORK/full.png" "$WORK/expected_full.png")" = 0 ] ||
  fail "full screen is not the picture doubled between black bars"
xdotool key F11
wait_size 800x600
hints=$(xprop -id "$WID" WM_NORMAL_HINTS)
[[ "$hints" == *"maximum size: 800 by 600"* ]] || fail "the window came back resizable: $hints"
shoot "$WORK/window_again.png"
[ "$(differ "$WORK/window.png" "$WORK/window_again.png")" = 0 ] || fail "the window changed after full screen"

xdotool key alt+Return
wait_size 1920x1200
xdotool key alt+Return
wait_size 800x600
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
[ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"

# Started in full screen.
start_game --fullscreen
wait_size 1920x1200
for _ in $(seq 150); do
  whole_screen "$WORK/started_full.png"
  [ "$(count_bright "$WORK/started_full.png" 1600x1200+160+0 200)" -gt 1000 ] && break
  sleep 0.1
done
[ "$(count_bright "$WORK/started_full.png" 1600x1200+160+0 200)" -gt 1000 ] || fail "--fullscreen shows no title"
[ "$(count_colour "$WORK/started_full.png" 160x1200+0+0 "#000000")" = 192000 ] || fail "the left bar is not black"
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))

# A window twice as large; a scale the screen cannot hold is cut down.
start_game --scale 2
wait_size 1600x1200
wait_drawn
press z
sleep 0.5
x=$(xwininfo -id "$WID" | awk '/Absolute upper-left X/ {print $4}')
y=$(xwininfo -id "$WID" | awk '/Absolute upper-left Y/ {print $4}')
import -window root -crop "1600x1200+$x+$y" +repage "$WORK/scaled.png"
convert "$WORK/window.png" -sample 200% "$WORK/expected_scaled.png"
[ "$(differ "$WORK/scaled.png" "$WORK/expected_scaled.png")" = 0 ] || fail "--scale 2 is not the picture doubled"
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
start_game --scale 3
wait_size 1600x1200
grep -q "at most 2 times" "$WORK/stderr.txt" || fail "no word about the scale cut down"
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null

# The player's settings choose the scale as well; the command line
# overrides them for one run and leaves the file as it was.
mkdir -p "$XDG_CONFIG_HOME/vermina-saga"
printf 'scale=2\n' >"$XDG_CONFIG_HOME/vermina-saga/settings"
start_game
wait_size 1600x1200
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
start_game --scale 1
wait_size 800x600
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
[ "$(cat "$XDG_CONFIG_HOME/vermina-saga/settings")" = "scale=2" ] || fail "the settings file was changed"
rm -r "$XDG_CONFIG_HOME/vermina-saga"

# A wrong option: the usage, exit status 2, no window.
(cd "$WORK" && "$GAME" --scale 0) 2>"$WORK/usage.txt"
rc=$?
[ "$rc" = 2 ] || fail "--scale 0 gave exit status $rc"
grep -q "usage: vermina" "$WORK/usage.txt" || fail "no usage shown"
cp "$WORK"/*.png "${ARTIFACTS:-/tmp}/" 2>/dev/null || true
echo PASS
