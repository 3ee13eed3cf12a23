# Shared steps of the real-window tests: a private Xvfb, a working folder
# with the game's assets, the game started in it, and ways to look and type.
set -u
GAME=${GAME:?path of the game binary}
CLOSER=${CLOSER:?path of close_window}
ROOT=${ROOT:?repository root}

fail() { echo "FAIL: $*" >&2; exit 1; }

start_display() {
  local fd_file
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${SCREEN:-1024x768x24}" -nolisten tcp 3>"$fd_file" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$fd_file")"
  rm -f "$fd_file"
  WORK=$(mktemp -d)
  cp -r "$ROOT/gazou" "$ROOT/music" "$WORK/" 2>/dev/null || true
  # A game started outside a game folder works in the player's data folder:
  # keep that inside the test's own folder, away from the real home.
  export XDG_DATA_HOME="$WORK/data"
  trap 'stop_all' EXIT
}

# Ends the game (if still running) and the display, and waits for the
# display to be gone: a server still shutting down keeps its socket name, and
# the next test's clients could reach it instead of their own.
stop_all() {
  kill ${EXTRA_PIDS:-} ${GAME_PID:-} 2>/dev/null
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}

# Starts a second window (xclock, options $@) at the top left, ended with
# the display: sets CLOCK_WID.
start_clock() {
  xclock -geometry 100x100+0+0 "$@" &
  local pid=$!
  EXTRA_PIDS="${EXTRA_PIDS:-} $pid"
  CLOCK_WID=
  for _ in $(seq 100); do
    CLOCK_WID=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1)
    [ -n "$CLOCK_WID" ] && break
    sleep 0.05
  done
  [ -n "$CLOCK_WID" ] || fail "no second window"
}

# Starts the game in $WORK (with options $@) and waits for its window:
# sets GAME_PID, WID.
start_game() {
  (cd "$WORK" && exec "$GAME" "$@") 2>"$WORK/stderr.txt" &
  GAME_PID=$!
  WID=
  for _ in $(seq 600); do
    WID=$(xdotool search --pid "$GAME_PID" 2>/dev/null | head -n 1)
    [ -n "$WID" ] && break
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      wait "$GAME_PID"
      fail "the game ended with $? before its window appeared: $(grep -m 3 'ヴェルミナサーガ' "$WORK/stderr.txt")"
    fi
    sleep 0.05
  done
  [ -n "$WID" ] || fail "no window appeared: $(grep -m 3 'ヴェルミナサーガ' "$WORK/stderr.txt")"
}

# Waits up to $1 seconds for the game to end; sets GAME_RC.
wait_game() {
  local deadline=$(( $(date +%s%N) + $1 * 1000000000 ))
  while kill -0 "$GAME_PID" 2>/dev/null; do
    [ "$(date +%s%N)" -lt "$deadline" ] || fail "the game did not end within $1 s"
    sleep 0.02
  done
  wait "$GAME_PID"
  GAME_RC=$?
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

# Number of pixels in region WxH+X+Y of image $1 whose every channel is at least $3.
count_bright() {
  convert "$1" -crop "$2" +repage -colorspace gray -channel R -separate \
    -threshold "$(( $3 * 100 / 255 ))%" -format "%[fx:int(mean*w*h+0.5)]" info: 2>/dev/null
}

# Waits (up to 15 s) until the game has drawn its title: the window shows
# more than a cleared frame once start-up has loaded everything.
wait_drawn() {
  for _ in $(seq 150); do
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
