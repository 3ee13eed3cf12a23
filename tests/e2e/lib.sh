# shellcheck shell=bash
# Shared steps of the real-window tests: a private Xvfb, a working folder
# with the game's assets, the game started in it, and ways to look and type.
# The Windows build's test uses them too: it sets GAME_RUNNER (wine),
# GAME_DIR (the unpacked zip) and its own game_window, and leaves out CLOSER.
set -u
GAME=${GAME:?path of the game binary}
CLOSER=${CLOSER-}
ROOT=${ROOT:?repository root}

fail() { echo "FAIL: $*" >&2; exit 1; }

# Seconds since the epoch, with a fraction: deadlines for waits that last as
# long as the machine needs, up to a generous limit.
now() { date +%s.%N; }
before() { awk -v now="$(now)" -v end="$1" 'BEGIN { exit !(now < end) }'; }
after_s() { awk -v now="$(now)" -v s="$1" 'BEGIN { printf "%.3f", now + s }'; }

# Whole-test limit, below ctest's own: a test that hangs ends itself, and
# its way out (the EXIT trap) ends everything it started. ctest's TERM, a
# Ctrl-C or a hang-up take the same way out.
TEST_LIMIT=${TEST_LIMIT:-220}
trap 'exit 1' TERM INT HUP

# Starts an X server of the test's own and waits for its display number
# as long as it lives: sets XVFB_PID and DISPLAY.
start_xvfb() {
  local fd_file deadline
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${SCREEN:-1024x768x24}" -nolisten tcp 3>"$fd_file" 2>/dev/null &
  XVFB_PID=$!
  deadline=$(after_s 60)
  until [ -s "$fd_file" ]; do
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended at start"
    before "$deadline" || fail "Xvfb gave no display number within 60 s"
    sleep 0.05
  done
  DISPLAY=":$(cat "$fd_file")"
  export DISPLAY
  rm -f "$fd_file"
}

start_display() {
  WORK=$(mktemp -d)
  trap 'stop_all' EXIT
  # The test's own children are stopped too: the shell takes its TERM only
  # once the command in the foreground has ended.
  # shellcheck disable=SC2016 # expanded by the watchdog's own shell
  setsid bash -c 'sleep "$1"; echo "FAIL: the test took more than $1 s" >&2
    kill -TERM "$2"; pkill -TERM -P "$2"' _ "$TEST_LIMIT" "$$" &
  WATCHDOG_PID=$!
  start_xvfb
  cp -r "$ROOT/gazou" "$ROOT/music" "$WORK/" 2>/dev/null || true
  # A game started outside a game folder works in the player's data folder,
  # and reads the player's settings: keep both inside the test's own
  # folder, away from the real home, so a test sees the defaults.
  export XDG_DATA_HOME="$WORK/data" XDG_STATE_HOME="$WORK/state" XDG_CONFIG_HOME="$WORK/config"
  # A runtime folder of this test's own, so the single-copy claim of a game
  # left over from another test can never refuse this one's.
  export XDG_RUNTIME_DIR="$WORK/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # No D-Bus session, and none started: with no address libdbus would fork
  # a bus of its own from inside the game (a child that has been seen to
  # hang in a sanitizer build, holding the game's descriptors).
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-session-bus"
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$WORK/no-system-bus"
}

# Ends every game started (each in a process group of its own, so whatever
# it forked ends with it), the display, and the watchdog, and waits for the
# display to be gone: a server still shutting down keeps its socket name, and
# the next test's clients could reach it instead of their own.
stop_all() {
  # Every step is taken even where one fails (also under set -e).
  local group deadline
  for group in ${GAME_GROUPS:-}; do kill -TERM -- "-$group" 2>/dev/null || true; done
  deadline=$(after_s 5)
  for group in ${GAME_GROUPS:-}; do
    while kill -0 -- "-$group" 2>/dev/null && before "$deadline"; do sleep 0.05; done
    kill -KILL -- "-$group" 2>/dev/null || true
  done
  stop_more || true
  # shellcheck disable=SC2086 # a list of process ids
  kill ${EXTRA_PIDS:-} 2>/dev/null || true
  [ -z "${WATCHDOG_PID:-}" ] || kill -- "-$WATCHDOG_PID" 2>/dev/null || true
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}

# What else a test must end before its display goes: nothing, unless the
# test says otherwise (wine's server).
stop_more() { :; }

# Starts a second window (xclock, options $@) at the top left, ended with
# the display: sets CLOCK_WID.
start_clock() {
  local pid deadline
  xclock -geometry 100x100+0+0 "$@" &
  pid=$!
  EXTRA_PIDS="${EXTRA_PIDS:-} $pid"
  CLOCK_WID=
  deadline=$(after_s 60)
  while before "$deadline"; do
    CLOCK_WID=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1)
    [ -n "$CLOCK_WID" ] && break
    kill -0 "$pid" 2>/dev/null || fail "xclock ended at start"
    sleep 0.05
  done
  [ -n "$CLOCK_WID" ] || fail "no second window"
}

# Starts the game in GAME_DIR (default $WORK, with options $@), in a process
# group of its own, its stderr in $WORK/stderr.txt: sets GAME_PID.
run_game() {
  (cd "${GAME_DIR:-$WORK}" && exec setsid ${GAME_RUNNER:+"$GAME_RUNNER"} "$GAME" "$@") 2>"$WORK/stderr.txt" &
  GAME_PID=$!
  GAME_GROUPS="${GAME_GROUPS:-} $GAME_PID"
}

# The game's window, once it has one.
game_window() { xdotool search --pid "$GAME_PID" 2>/dev/null | head -n 1 || true; }

# Starts the game (run_game) and waits for its window: sets GAME_PID, WID.
# A game still starting (alive) is waited for as long as the machine needs,
# up to WINDOW_LIMIT s.
start_game() {
  local deadline rc
  run_game "$@"
  WID=
  deadline=$(after_s "${WINDOW_LIMIT:-120}")
  while before "$deadline"; do
    WID=$(game_window)
    [ -n "$WID" ] && break
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      rc=0
      wait "$GAME_PID" || rc=$?
      fail "the game ended with $rc before its window appeared: $(grep -m 3 'ヴェルミナサーガ' "$WORK/stderr.txt")"
    fi
    sleep 0.05
  done
  [ -n "$WID" ] || fail "no window appeared: $(grep -m 3 'ヴェルミナサーガ' "$WORK/stderr.txt")"
}

# Waits up to $1 seconds for the game to end; sets GAME_RC.
# shellcheck disable=SC2034 # GAME_RC is read by the tests
wait_game() {
  local deadline
  deadline=$(after_s "$1")
  while kill -0 "$GAME_PID" 2>/dev/null; do
    before "$deadline" || fail "the game did not end within $1 s"
    sleep 0.02
  done
  GAME_RC=0
  wait "$GAME_PID" || GAME_RC=$?
}

# Screenshot of the game's client area as a PPM file $1.
shoot() {
  local x y
  x=$(xwininfo -id "$WID" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$WID" | awk '/Absolute upper-left Y/ {print $4}')
  import -window root -crop "800x600+$x+$y" +repage "$1"
}

# Colour "r,g,b" of pixel ($2, $3) of image $1.
pixel() { convert "$1" -format "%[fx:int(255*u.p{$2,$3}.r)],%[fx:int(255*u.p{$2,$3}.g)],%[fx:int(255*u.p{$2,$3}.b)]" info:; }

# Number of pixels in region WxH+X+Y of image $1 whose colour is exactly $3 ("#RRGGBB").
count_colour() {
  convert "$1" -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}

# A key press a player makes: down for a few frames, then up.
press() {
  xdotool keydown "$1"
  sleep 0.08
  xdotool keyup "$1"
  sleep 0.08
}

# Hex bytes of a file, e.g. "32 0d 02 00".
bytes_of() { od -An -tx1 "$1" | xargs; }

# Screenshots into $WORK/$1.png until region $2 holds more than $4 pixels
# of colour $3: a screen still on its way (a slow or busy machine, wine) is
# waited for, up to 60 s; then fails saying $5.
wait_shown() {
  local deadline
  deadline=$(after_s 60)
  shoot "$WORK/$1.png"
  until [ "$(count_colour "$WORK/$1.png" "$2" "$3")" -gt "$4" ]; do
    before "$deadline" || fail "$5"
    sleep 0.1
    shoot "$WORK/$1.png"
  done
}

# From the title: Z opens the main menu (its key hints along the bottom),
# C there saves the start amount into Money.dat in the game's folder, and
# the game says so.
save_from_title() {
  local money=${GAME_DIR:-$WORK}/Money.dat deadline
  press z
  sleep 0.3
  wait_shown menu 700x30+20+560 '#FFFFFF' 100 "no menu hints after Z"
  press c
  sleep 0.3
  deadline=$(after_s 60)
  until [ "$(bytes_of "$money" 2>/dev/null)" = "32 0d 02 00" ]; do
    before "$deadline" || fail "saved $(bytes_of "$money" 2>&1)"
    sleep 0.05
  done
  wait_shown saved 200x25+550+563 '#FFFFFF' 50 "no save notice"
}

# Number of pixels in region WxH+X+Y of image $1 whose every channel is at least $3.
count_bright() {
  convert "$1" -crop "$2" +repage -colorspace gray -channel R -separate \
    -threshold "$(( $3 * 100 / 255 ))%" -format "%[fx:int(mean*w*h+0.5)]" info: 2>/dev/null
}

# Waits until the game has drawn its title: the window shows more than a
# cleared frame once start-up has loaded everything. A game still loading
# (alive) is waited for as long as the machine needs, up to TITLE_LIMIT s.
wait_drawn() {
  local deadline
  deadline=$(after_s "${TITLE_LIMIT:-120}")
  while before "$deadline"; do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before it drew its title"
    shoot "$WORK/probe.png"
    [ "$(convert "$WORK/probe.png" -format '%[fx:mean>0.05]' info:)" = 1 ] && return 0
    sleep 0.1
  done
  fail "the game never drew its title"
}

# Starts the game (with options $@), waits for its title, goes to the menu
# and presses C there: a save as a player makes it.
start_and_save() {
  start_game "$@"
  wait_drawn
  press z
  sleep 0.3
  press c
  sleep 0.3
}

# From the first frame of the opening conversation into play: Z through
# steps 1-10, wait out the siren (it holds the game and takes no keys),
# then Z through steps 11-19 and the Z that starts play.
talk_through_opening() {
  for _ in $(seq 9); do
    press z
    sleep 0.1
  done
  sleep 5
  for _ in $(seq 10); do
    press z
    sleep 0.1
  done
}
