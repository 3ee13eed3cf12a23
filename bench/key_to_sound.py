#!/usr/bin/env python3
"""Key to sound, measured on the real game: the game runs with SDL's disk
audio driver writing into a pipe that this script reads as it is mixed, in
a folder whose title and menu music are missing, so the stream is silent
until a key's sound. Each trial presses a key (Z on the title, then Down or
Up in the menu: the decide and cursor sounds go the same way as the swing:
key read in a frame, sound started, mixed) and takes the time until the
first sound leaves the mixer. Keys go in through the XTest extension on one
open connection (a key event as the X server gets it from a keyboard), so
no process start-up is timed. With --hog, two busy processes keep both
cores loaded. Also reports the longest pause between two mixed buffers.
  DISPLAY=:N python3 bench/key_to_sound.py GAME [--hog]"""
import ctypes, os, shutil, subprocess, sys, tempfile, threading, time

xlib = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XStringToKeysym.restype = ctypes.c_ulong
xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xlib.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
xlib.XFlush.argtypes = [ctypes.c_void_p]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("no X display (set DISPLAY)")

def send_key(name, down):
    code = xlib.XKeysymToKeycode(display, xlib.XStringToKeysym(name.encode()))
    xtst.XTestFakeKeyEvent(display, code, 1 if down else 0, 0)
    xlib.XFlush(display)

game = os.path.realpath(sys.argv[1])
hog = "--hog" in sys.argv
work = tempfile.mkdtemp()
shutil.copytree("gazou", os.path.join(work, "gazou"))
shutil.copytree("music", os.path.join(work, "music"))
for quiet in ("title.mp3", "menu1.mp3"):
    os.remove(os.path.join(work, "music", quiet))
pipe = os.path.join(work, "mixed.raw")
os.mkfifo(pipe)
env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=pipe)
proc = subprocess.Popen([game], cwd=work, env=env, stderr=subprocess.DEVNULL)
chunks = []  # (arrival time, any sound in it)
def reader():
    with open(pipe, "rb", buffering=0) as f:
        while True:
            data = f.read(4096)
            if not data:
                return
            chunks.append((time.monotonic(), any(data)))
threading.Thread(target=reader, daemon=True).start()
hogs = []
try:
    wid = ""
    for _ in range(200):
        wid = subprocess.run(["xdotool", "search", "--pid", str(proc.pid)], capture_output=True, text=True).stdout.split()
        if wid:
            break
        time.sleep(0.05)
    time.sleep(4)  # start-up and the first title frames
    xlib.XSetInputFocus(display, int(wid[0]), 2, 0)  # RevertToParent, now
    xlib.XSync(display, 0)
    if hog:
        hogs = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(2)]
        time.sleep(1)
    results = []
    for trial, key in enumerate(["z"] + ["Down", "Up"] * 10):
        # Wait for silence, then press.
        while True:
            time.sleep(0.35)
            recent = [s for t, s in chunks if t > time.monotonic() - 0.3]
            if recent and not any(recent):
                break
        start = len(chunks)
        t0 = time.monotonic()
        send_key(key, True)
        while not any(s for _, s in chunks[start:]):
            time.sleep(0.001)
            if time.monotonic() - t0 > 2:
                break
        heard = next((t for t, s in chunks[start:] if s), None)
        send_key(key, False)
        if heard is not None:
            results.append((heard - t0) * 1000)
    gaps = [b[0] - a[0] for a, b in zip(chunks[200:], chunks[201:])]
    results.sort()
    print("%s%s: key to sound over %d presses: median %.1f ms, worst %.1f ms; longest pause between mixed buffers %.1f ms"
          % (game, " (both cores busy)" if hog else "", len(results), results[len(results) // 2], results[-1],
             max(gaps) * 1000))
finally:
    for h in hogs:
        h.kill()
    proc.kill()
    proc.wait()
    shutil.rmtree(work, ignore_errors=True)
