#!/usr/bin/env bash
# Demos of the real game: a run played with keys in the window and recorded
# (menu, a save, the opening conversation with its siren, a few seconds of
# battle), watched with --play and timed with --timedemo; both end on the
# same frame, money, level, lives and picture as the headless backend's
# playing of the file (DEMO_TOOL). Watching leaves Money.dat as it was and
# holds the last frame until the window closes. A recording killed part way
# plays to its last whole second. The play-through kept as a demo ends, timed
# in the real binary, where its replay says.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
DEMO_TOOL=${DEMO_TOOL:?path of demo_tool}
start_display

# The end line's state as "frames N money M level L lives K screen H".
end_state() {
  sed -n 's/.*the demo ended at frame \([0-9]*\) (money \(-\?[0-9]*\), level \([0-9]*\), lives \([0-9]*\), screen \([0-9a-f]*\)).*/frames \1 money \2 level \3 lives \4 screen \5/p' "$1" | head -n 1
}

# Waits up to $2 seconds for text $1 in the game's stderr.
wait_stderr() {
  for _ in $(seq $(( $2 * 20 ))); do
    grep -q "$1" "$WORK/stderr.txt" && return 0
    sleep 0.05
  done
  fail "no \"$1\" on stderr within $2 s: $(cat "$WORK/stderr.txt")"
}

start_game --record run.demo
wait_drawn
press z
sleep 0.3
press c   # a save, kept in the demo as it went
sleep 0.3
press z   # "ゲームスタート"
sleep 0.5
talk_through_opening
xdotool keydown Right keydown z
sleep 1.5
xdotool keyup Right keyup z
press Up
press z
sleep 1
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
[ "$GAME_RC" = 0 ] || fail "recording: exit code $GAME_RC"
[ -s "$WORK/run.demo" ] || fail "no demo was written"
size=$(stat -c %s "$WORK/run.demo")
echo "recorded $size bytes"

# Watched to its end: the money file in the folder is neither read nor written.
printf '\x01\x02\x03\x04' >"$WORK/Money.dat"
start_game --play run.demo --quit-at-end
wait_game 120
[ "$GAME_RC" = 0 ] || fail "--play: exit code $GAME_RC"
played=$(end_state "$WORK/stderr.txt")
[ -n "$played" ] || fail "--play gave no end line: $(cat "$WORK/stderr.txt")"
[ "$(bytes_of "$WORK/Money.dat")" = "01 02 03 04" ] || fail "--play touched Money.dat: $(bytes_of "$WORK/Money.dat")"
echo "played: $played"
frames=$(echo "$played" | awk '{print $2}')
[ "$frames" -gt 300 ] || fail "the demo holds only $frames frames"

(cd "$WORK" && "$GAME" --timedemo run.demo) >"$WORK/timed.txt" 2>"$WORK/timed_err.txt" || fail "--timedemo failed"
grep -q "^timedemo run.demo: $frames frames in .* frames per second, slowest frame" "$WORK/timed.txt" ||
  fail "--timedemo printed: $(cat "$WORK/timed.txt")"
[ "$(end_state "$WORK/timed_err.txt")" = "$played" ] || fail "--timedemo ended elsewhere: $(cat "$WORK/timed_err.txt")"

headless=$(cd "$ROOT" && "$DEMO_TOOL" play "$WORK/run.demo" 2>/dev/null)
[ "$headless" = "$played" ] || fail "headless: $headless, native: $played"

# Without --quit-at-end the last frame stays until the window is closed.
start_game --play run.demo
wait_stderr "close the window to quit" 120
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "the game did not hold its last frame"
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
[ "$GAME_RC" = 0 ] || fail "held --play: exit code $GAME_RC"

# A recording killed part way: it plays to its last whole second.
start_game --record killed.demo
wait_drawn
press z
sleep 3
kill -KILL "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
(cd "$WORK" && "$GAME" --timedemo killed.demo) >/dev/null 2>"$WORK/killed.txt" || fail "the killed demo does not play"
grep -q "killed.demo is cut short" "$WORK/killed.txt" || fail "no word of the cut: $(cat "$WORK/killed.txt")"
killed=$(end_state "$WORK/killed.txt" | awk '{print $2}')
{ [ -n "$killed" ] && [ "$killed" -ge 60 ] && [ $((killed % 60)) = 0 ]; } || fail "the killed demo played $killed frames"

# Not a demo, a newer one: one line, no window.
printf 'step 16667\n30\n' >"$WORK/text.demo"
(cd "$WORK" && "$GAME" --play text.demo) 2>"$WORK/refused.txt" && fail "a text file played"
{ [ "$(grep -c . "$WORK/refused.txt")" = 1 ] && grep -q "not a demo" "$WORK/refused.txt"; } ||
  fail "refusal: $(cat "$WORK/refused.txt")"

# The money file by any other name, or a file that is no demo: --record
# says so in one line, exits with 2 and leaves both as they were.
mkdir -p "$WORK/sub"
printf '\x32\x0d\x02\x00' >"$WORK/Money.dat"
printf 'my notes' >"$WORK/notes.txt"
ln -sf Money.dat "$WORK/link.demo"
ln -f "$WORK/Money.dat" "$WORK/hard.demo"
ln -sf link.demo "$WORK/chain.demo"
ln -sf ../Money.dat "$WORK/sub/up.demo"
for name in link.demo hard.demo chain.demo sub/up.demo "$WORK/link.demo" notes.txt; do
  rc=0
  (cd "$WORK" && "$GAME" --record "$name") 2>"$WORK/refused.txt" || rc=$?
  [ "$rc" = 2 ] || fail "--record $name: exit code $rc"
  { [ "$(grep -c . "$WORK/refused.txt")" = 1 ] && grep -qF "$name" "$WORK/refused.txt"; } ||
    fail "--record $name said: $(cat "$WORK/refused.txt")"
  [ "$(bytes_of "$WORK/Money.dat")" = "32 0d 02 00" ] || fail "--record $name wrote into Money.dat"
done
[ "$(cat "$WORK/notes.txt")" = "my notes" ] || fail "--record emptied a file that is no demo"

# The play-through (title to ending), timed by the real binary as on a
# server: no display, no sound device, and no word of either.
cp "$ROOT/tests/replays/playthrough.demo" "$WORK/"
(cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=none "$GAME" --timedemo playthrough.demo) \
  >"$WORK/timed.txt" 2>"$WORK/timed_err.txt" || fail "play-through failed: $(cat "$WORK/timed_err.txt")"
grep -qi "sound\|display" "$WORK/timed_err.txt" && fail "--timedemo complained: $(cat "$WORK/timed_err.txt")"
want="frames 62303 money 10000100 level 100 lives 5 screen $(awk '$2 == "screen" {print $3}' "$ROOT/tests/replays/playthrough.replay")"
[ "$(end_state "$WORK/timed_err.txt")" = "$want" ] || fail "play-through: $(cat "$WORK/timed_err.txt"), want $want"
cat "$WORK/timed.txt"
echo PASS
