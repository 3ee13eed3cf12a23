/* Start-up of the real game as a player sees it: starts the game, then
   watches its window until the title is drawn, and prints the time taken.
   Run under an X display from the repository root:
     build/bench/real_startup build/src/vermina
   The game is then closed as a window manager would close it. */
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

/* The top-level window whose _NET_WM_PID is pid, searched from root. */
static Window FindWindow(Display* d, Window w, long pid) {
  Atom prop = XInternAtom(d, "_NET_WM_PID", True), type;
  int format;
  unsigned long n, after;
  unsigned char* data = NULL;
  if (prop != None && XGetWindowProperty(d, w, prop, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                                         &data) == Success && data) {
    long found = n ? *(long*)data : 0;
    XFree(data);
    if (found == pid) return w;
  }
  Window root, parent, *children = NULL;
  unsigned int count = 0;
  Window hit = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && !hit; ++i) hit = FindWindow(d, children[i], pid);
    if (children) XFree(children);
  }
  return hit;
}

/* A window not yet mapped cannot be read: that error is expected. */
static int IgnoreErrors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

static int Drawn(Display* d, Window w) {
  XImage* image = XGetImage(d, w, 0, 0, 800, 600, AllPlanes, ZPixmap);
  if (!image) return 0;
  long lit = 0;
  for (int y = 0; y < 600; y += 8)
    for (int x = 0; x < 800; x += 8) lit += XGetPixel(image, x, y) != 0;
  XDestroyImage(image);
  return lit > 1000;
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  Display* d = XOpenDisplay(NULL);
  if (!d) return 1;
  XSetErrorHandler(IgnoreErrors);
  const double start = Now();
  pid_t pid = fork();
  if (pid == 0) {
    execl(argv[1], argv[1], (char*)NULL);
    _exit(127);
  }
  Window w = 0;
  double window_at = 0, drawn_at = 0;
  while (Now() - start < 30) {
    if (!w && (w = FindWindow(d, DefaultRootWindow(d), pid))) window_at = Now() - start;
    if (w && Drawn(d, w)) {
      drawn_at = Now() - start;
      break;
    }
    usleep(2000);
  }
  printf("window after %.0f ms, title drawn after %.0f ms\n", window_at * 1000, drawn_at * 1000);
  kill(pid, SIGTERM);
  waitpid(pid, NULL, 0);
  return drawn_at > 0 ? 0 : 1;
}
