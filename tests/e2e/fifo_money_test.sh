#!/usr/bin/env bash
# A pipe named Money.dat is no money file: the game starts as on a first run
# without waiting for anyone to write into it, a save fails with the
# failure notice, and the pipe is left as it was.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
start_display
mkfifo "$WORK/Money.dat"
# A game stuck reading the pipe is freed by writing nothing into it, so a
# failure ends the test instead of leaving the game behind.
trap 'timeout 1 sh -c ": >\"\$0\"" "$WORK/Money.dat" 2>/dev/null; stop_all' EXIT
start_and_save
shoot "$WORK/failed.png"
# "セーブに失敗しました" has a tenth character where "セーブができました" ends.
[ "$(count_colour "$WORK/failed.png" 180x25+550+563 '#FFFFFF')" -gt 50 ] || fail "no save notice"
[ "$(count_colour "$WORK/failed.png" 20x25+730+563 '#FFFFFF')" -gt 10 ] || fail "not the failure notice"
[ -p "$WORK/Money.dat" ] || fail "the pipe was replaced"
[ -z "$(find "$WORK" -maxdepth 1 -name 'Money.dat.*')" ] || fail "left $(ls "$WORK")"
"$CLOSER" "$WID"
wait_game "$EXIT_LIMIT"
[ "$GAME_RC" = 0 ] || fail "exit code after closing: $GAME_RC"
echo PASS
