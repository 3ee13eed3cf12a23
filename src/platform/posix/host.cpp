// The host on Linux and other POSIX systems.
#include <dlfcn.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/core/host.h"
#include "platform/core/single_copy.h"

namespace {
timespec next_deadline{};

void AddNs(timespec& t, int64_t ns) {
  t.tv_nsec += ns;
  while (t.tv_nsec >= 1000000000) t.tv_nsec -= 1000000000, ++t.tv_sec;
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

double Seconds(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
}  // namespace

namespace {
constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};
volatile sig_atomic_t close_requested = 0;

void RequestClose(int) { close_requested = 1; }

// Xlib's own handler calls exit() from inside whatever call found the
// server gone, running every static destructor under the threads still
// at work. Nothing is saved at exit, so the game simply ends here.
int DisplayLost(void*) {
  static const char kLine[] = "ヴェルミナサーガ: the display went away; the game ends.\n";
  ssize_t ignored = write(STDERR_FILENO, kLine, sizeof kLine - 1);
  (void)ignored;
  _exit(1);
}
}  // namespace

// One copy per user and screen: the claim lives in single_copy.cpp.
bool HostStart(const char* title) {
  close_requested = 0;
  struct sigaction request{};
  request.sa_handler = RequestClose;
  sigemptyset(&request.sa_mask);
  request.sa_flags = SA_RESTART;
  for (int s : kCloseSignals) sigaction(s, &request, nullptr);
  // A file-size limit (ulimit -f) must fail a write, not end the game: the
  // save then reports its failure like any other.
  signal(SIGXFSZ, SIG_IGN);
  return ClaimSingleCopy(title);
}

void HostStop() {
  ReleaseSingleCopy();
  for (int s : kCloseSignals) signal(s, SIG_DFL);
}

bool HostCloseRequested() { return close_requested != 0; }

// SDL loads Xlib at run time; its handler is set on that same copy, which
// SDL keeps loaded while video runs. Under Wayland there is nothing to do.
void HostWatchDisplay() {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return;
  using Handler = int (*)(void*);
  if (auto set = reinterpret_cast<Handler (*)(Handler)>(dlsym(x11, "XSetIOErrorHandler"))) set(DisplayLost);
  dlclose(x11);
}

// ALSA reports every failed probe (about ten lines at each start on a
// machine without a sound card) through an error handler of its own. SDL
// loads the library at run time; loading it here first, and keeping it
// loaded, gives SDL this same copy with a silent handler in place.
namespace {
void QuietAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAudioErrors() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(QuietAlsaHandler);
}


// A GPU shows itself as a render node (or the NVIDIA device). Without one,
// GL is a software rasterizer: slow, memory-hungry and without a retrace
// to wait for, so it is not even tried.
bool HostHasGpu() {
  for (const char* node : {"/dev/dri/renderD128", "/dev/dri/renderD129", "/dev/nvidia0"})
    if (access(node, R_OK | W_OK) == 0) return true;
  return false;
}

void RestartPacer() { clock_gettime(CLOCK_MONOTONIC, &next_deadline); }

void PaceFrame(int64_t frame_ns) {
  AddNs(next_deadline, frame_ns);
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (Before(now, next_deadline)) {
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next_deadline, nullptr);
  } else {
    next_deadline = now;
  }
}

double WallSeconds() { return Seconds(CLOCK_MONOTONIC); }
double CpuSeconds() { return Seconds(CLOCK_PROCESS_CPUTIME_ID); }

uint64_t HostSeed() {
  timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return uint64_t(t.tv_sec) * 1000000000ull + uint64_t(t.tv_nsec);
}
