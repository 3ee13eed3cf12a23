#!/usr/bin/env bash
# While another window has the focus the game is held: nothing moves and it
# uses next to no processor time; with the focus back it carries on. A
# timed demo is not held.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

# Whether the window's picture changes within ten seconds: on a busy
# machine the window may get its focus, or the game its turn, late.
moves() {
  local deadline
  deadline=$(after_s 10)
  shoot "$WORK/$1-0.png"
  while before "$deadline"; do
    sleep 0.3
    shoot "$WORK/$1-1.png"
    [ "$(compare -metric AE "$WORK/$1-0.png" "$WORK/$1-1.png" null: 2>&1)" != 0 ] && return 0
  done
  return 1
}

start_display
start_game
wait_drawn

# The prologue moves every frame: two shots apart differ while active.
moves active || fail "the title does not move"

start_clock
xdotool windowfocus --sync "$CLOCK_WID"
sleep 0.3

shoot "$WORK/h1.png"
t0=$(awk '{print $14 + $15}' "/proc/$GAME_PID/stat")
sleep 1
t1=$(awk '{print $14 + $15}' "/proc/$GAME_PID/stat")
shoot "$WORK/h2.png"
[ "$(compare -metric AE "$WORK/h1.png" "$WORK/h2.png" null: 2>&1)" = 0 ] || fail "the game ran on while inactive"
[ $((t1 - t0)) -le 5 ] || fail "held game used $((t1 - t0)) ticks in a second"

xdotool windowfocus --sync "$WID"
moves resumed || fail "the game did not resume"
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
[ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"

# Timing a demo is held by nothing: it opens no window to lose the focus,
# and plays to the end while another window has it.
cp "$ROOT/tests/replays/playthrough.demo" "$WORK/"
xdotool windowfocus --sync "$CLOCK_WID"
rc=0
# A sanitizer build takes minutes over it on a busy machine.
(cd "$WORK" && timeout 600 "$GAME" --timedemo playthrough.demo) >/dev/null 2>"$WORK/stderr.txt" || rc=$?
[ "$rc" = 0 ] || fail "timedemo exit code $rc: $(tail -n 3 "$WORK/stderr.txt")"
grep -q "the demo ended at frame 62303 " "$WORK/stderr.txt" || fail "the timedemo ended elsewhere: $(tail -n 3 "$WORK/stderr.txt")"
echo PASS
