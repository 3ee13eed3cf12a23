#!/usr/bin/env bash
# Start-up with every picture replaced by a valid but huge one (8192 x
# 2048): a close or SIGTERM while it loads is obeyed within the usual
# limit, and the pictures past what all pictures may hold once decoded are
# refused, each with its line, while the game still reaches its title.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
start_display

convert -size 8192x2048 xc:'#102030' "$WORK/big.png"
for f in "$WORK"/gazou/*.png; do cp "$WORK/big.png" "$f"; done
rm "$WORK/big.png"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

start_game
t0=$(now_ms)
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
echo "closed during loading: ended in $(( $(now_ms) - t0 )) ms"
[ "$GAME_RC" = 0 ] || fail "closed during loading: exit code $GAME_RC"

start_game
t0=$(now_ms)
kill -TERM "$GAME_PID"
wait_game $((EXIT_LIMIT + 1))
echo "SIGTERM during loading: ended in $(( $(now_ms) - t0 )) ms"
[ "$GAME_RC" = 0 ] || fail "SIGTERM during loading: exit code $GAME_RC"

# Loaded to the end: 64 MB each once decoded, so four fit and the rest
# are named.
start_game
for _ in $(seq 600); do
  grep -q 'kaiwa_haikei.png' "$WORK/stderr.txt" && break
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while loading"
  sleep 0.1
done
refused=$(grep -c ': past the 256 MB all pictures may take once decoded, left out$' "$WORK/stderr.txt")
echo "pictures refused: $refused; resident: $(awk '/VmRSS/ {print $2, $3}' "/proc/$GAME_PID/status")"
[ "$refused" -ge 15 ] || fail "only $refused pictures refused: $(cat "$WORK/stderr.txt")"
"$CLOSER" "$WID"
wait_game $((EXIT_LIMIT + 1))
[ "$GAME_RC" = 0 ] || fail "exit code $GAME_RC"
echo PASS
