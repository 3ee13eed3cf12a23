#!/usr/bin/env bash
# The game without its assets, and with special files in their place: it
# starts all the same, names every file it had to leave out (and the folders
# it looked in when it found none), and says nothing else.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
start_display

# Lines the game may print beyond the ones about its files.
no_sound_line='ヴェルミナサーガ: sound is off: no sound device could be opened'
check_other_lines() {
  local other
  other=$(grep -v -e ': missing$' -e ', left out$' -e ': no picture or sound files found; looked in ' \
    -e "^$no_sound_line\$" "$WORK/stderr.txt")
  [ -z "$other" ] || fail "$1: other output: $other"
  if [ ! -e /proc/asound/cards ] || grep -q 'no soundcards' /proc/asound/cards; then
    [ "$(grep -c "^$no_sound_line\$" "$WORK/stderr.txt")" = 1 ] || fail "$1: sound off not said once"
  fi
}

# 1. An empty working folder: the game moves to the player's data folder,
# finds nothing there either, and names one line per file and the folders.
rm -rf "$WORK/gazou" "$WORK/music"
start_game
sleep 2
kill -0 "$GAME_PID" || fail "the game ended without its assets"
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
[ "$GAME_RC" = 0 ] || fail "without assets: exit code $GAME_RC"
[ "$(grep -c ': missing$' "$WORK/stderr.txt")" = 36 ] || fail "not 36 missing files named: $(cat "$WORK/stderr.txt")"
grep -qx 'ヴェルミナサーガ: gazou/kusa1.png: missing' "$WORK/stderr.txt" || fail "kusa1.png not named"
grep -qx 'ヴェルミナサーガ: music/GameOver.mp3: missing' "$WORK/stderr.txt" || fail "GameOver.mp3 not named"
data="$XDG_DATA_HOME/vermina-saga"
grep -qx "ヴェルミナサーガ: no picture or sound files found; looked in $data/gazou, $data/music" \
  "$WORK/stderr.txt" || fail "the folders looked in are not named: $(tail -n 3 "$WORK/stderr.txt")"
check_other_lines "without assets"

# 2. FIFOs and a device in place of a picture and two sounds: start-up
# does not wait for a writer, and the title is drawn as usual.
cp -r "$ROOT/gazou" "$ROOT/music" "$WORK/"
rm "$WORK/gazou/huti.png" "$WORK/music/title.mp3" "$WORK/music/menu1.mp3"
mkfifo "$WORK/gazou/huti.png" "$WORK/music/title.mp3"
ln -s /dev/zero "$WORK/music/menu1.mp3"
start_game
wait_drawn
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
[ "$GAME_RC" = 0 ] || fail "with special files: exit code $GAME_RC"
for name in gazou/huti.png music/title.mp3 music/menu1.mp3; do
  grep -qx "ヴェルミナサーガ: $name: not a plain file, left out" "$WORK/stderr.txt" || fail "$name not named"
done
[ "$(grep -c ', left out$' "$WORK/stderr.txt")" = 3 ] || fail "other files named: $(cat "$WORK/stderr.txt")"
check_other_lines "with special files"
echo PASS
