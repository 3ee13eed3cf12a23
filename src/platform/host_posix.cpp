// The host on Linux and other POSIX systems.
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "host.h"

namespace {
int instance_socket = -1;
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

// One copy per user and display: an abstract socket named after the
// caption. The kernel drops it when the process ends, killed or not.
bool HostStart(const char* title) {
  instance_socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (instance_socket < 0) return true;  // cannot tell; let the game run
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const char* display = std::getenv("DISPLAY");
  std::string name = std::string(title) + ":" + std::to_string(getuid()) + ":" + (display ? display : "");
  name = name.substr(0, sizeof address.sun_path - 2);
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (bind(instance_socket, reinterpret_cast<sockaddr*>(&address), length) == 0) return true;
  close(instance_socket);
  instance_socket = -1;
  return false;
}

void HostStop() {
  if (instance_socket >= 0) close(instance_socket);
  instance_socket = -1;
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
