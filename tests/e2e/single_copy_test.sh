#!/usr/bin/env bash
# One copy per screen however the display is spelled: a second copy ends at
# once with -1 (255), says why in one line, and opens no window.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
start_display
number=${DISPLAY#:}
start_game

other=$(mktemp -d)
trap 'rm -rf "$other"; stop_all' EXIT
for spelling in ":$number" ":$number.0" "unix:$number" "unix/:$number"; do
  # From another folder too: the screen, not the folder, is what counts.
  for folder in "$WORK" "$other"; do
    start=$(date +%s%N)
    # A copy that wrongly runs would open a window and stay: cut it short.
    (cd "$folder" && DISPLAY=$spelling exec timeout 10 "$GAME") 2>"$WORK/second.txt"
    rc=$?
    [ "$rc" = 255 ] || fail "DISPLAY=$spelling in $folder: second copy exit code $rc"
    [ $(( ($(date +%s%N) - start) / 1000000 )) -lt 2000 ] || fail "DISPLAY=$spelling: second copy took too long"
    [ "$(wc -l <"$WORK/second.txt")" = 1 ] || fail "DISPLAY=$spelling: said $(cat "$WORK/second.txt")"
    grep -q 'already running' "$WORK/second.txt" || fail "DISPLAY=$spelling: said $(cat "$WORK/second.txt")"
  done
done
windows=$(xdotool search --class '' 2>/dev/null | while read -r w; do
  xprop -id "$w" _NET_WM_NAME 2>/dev/null; done | grep -c 'ヴェルミナサーガ')
[ "$windows" = 1 ] || fail "$windows game windows on the screen"

"$CLOSER" "$WID"
wait_game "$EXIT_LIMIT"
[ "$GAME_RC" = 0 ] || fail "exit code after closing: $GAME_RC"
[ ! -e "$WORK/Money.dat" ] || fail "the copies wrote Money.dat"
echo PASS
