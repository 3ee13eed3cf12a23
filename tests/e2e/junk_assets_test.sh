#!/usr/bin/env bash
# Pictures and sounds the game never loads, lying in gazou/ and music/
# (about 190 MB of them): the game's memory at the title grows by no more
# than 5 MB over the same start without them.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
start_display

# Resident kB of the game at its title, a second after it is drawn.
title_memory() {
  start_game
  wait_drawn
  sleep 1
  awk '/VmRSS/ {print $2}' "/proc/$GAME_PID/status"
  "$CLOSER" "$WID"
  wait_game $((EXIT_LIMIT + 1))
  [ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
}

clean=$(title_memory)
# Named to sort before the game's own files: valid pictures of a million
# pixels and copies of the game's music, with some files of noise.
convert -size 1000x1000 xc: +noise Random "$WORK/noise.png"
for i in $(seq 12); do cp "$WORK/noise.png" "$WORK/gazou/a_junk$i.png"; done
rm "$WORK/noise.png"
for i in $(seq 12); do for f in back1 menu1 siro GameClear; do cp "$ROOT/music/$f.mp3" "$WORK/music/a_junk$i$f.mp3"; done; done
for i in 1 2 3; do head -c 30000000 /dev/urandom >"$WORK/music/a_noise$i.mp3"; done
echo "junk: $(du -cm "$WORK"/gazou/a_* "$WORK"/music/a_* | tail -n 1 | cut -f 1) MB"
junk=$(title_memory)
echo "resident at the title: $clean kB clean, $junk kB with junk"
[ $((junk - clean)) -le 5120 ] || fail "junk raised the memory at the title by $((junk - clean)) kB"
echo PASS
