// The host on Windows.
#include <windows.h>
#include <timeapi.h>

#include <string>

#include "platform/core/host.h"

namespace {
// Windows 10 1803 and later; older headers do not name it.
constexpr DWORD kHighResolutionTimer = 0x00000002;

HANDLE instance_mutex = nullptr;
HANDLE pace_timer = nullptr;
bool fine_timer_period = false;
LARGE_INTEGER counter_rate{};
int64_t next_deadline = 0;  // in performance-counter ticks

int64_t CounterNow() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

int64_t TicksOfNs(int64_t ns) { return ns * counter_rate.QuadPart / 1000000000; }

std::wstring Wide(const char* utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), n);
  wide.resize(size_t(n - 1));
  return wide;
}

volatile LONG close_requested = 0;

// Ctrl+C, Ctrl+Break or closing the console the game was started from; a
// log-off or shut-down.
BOOL WINAPI RequestClose(DWORD) {
  InterlockedExchange(&close_requested, 1);
  return TRUE;
}

double FileTimeSeconds(const FILETIME& t) {
  return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
}
}  // namespace

// One copy per user session: a named mutex in the session's own namespace,
// named after the caption. Windows drops it when the process ends, however
// it ends.
bool HostStart(const char* title) {
  InterlockedExchange(&close_requested, 0);
  SetConsoleCtrlHandler(RequestClose, TRUE);
  const std::wstring name = L"Local\\" + Wide(title) + L".single-copy";
  instance_mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (instance_mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(instance_mutex);
    instance_mutex = nullptr;
    return false;
  }
  // Without a mutex we cannot tell; let the game run.
  QueryPerformanceFrequency(&counter_rate);
  // Sleeps to a frame deadline: a high-resolution waitable timer where the
  // system has one, else an ordinary one with the timer period at 1 ms.
  pace_timer = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
  if (!pace_timer) {
    pace_timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    fine_timer_period = timeBeginPeriod(1) == TIMERR_NOERROR;
  }
  return true;
}

void HostStop() {
  SetConsoleCtrlHandler(RequestClose, FALSE);
  if (pace_timer) CloseHandle(pace_timer);
  pace_timer = nullptr;
  if (fine_timer_period) timeEndPeriod(1);
  fine_timer_period = false;
  if (instance_mutex) CloseHandle(instance_mutex);
  instance_mutex = nullptr;
}

bool HostCloseRequested() { return InterlockedCompareExchange(&close_requested, 0, 0) != 0; }

// A lost display is no event on Windows.
void HostWatchDisplay() {}

// SDL's Windows sound drivers fail quietly.
void QuietAudioErrors() {}

// The window surface costs a third of a millisecond a frame through GDI;
// the game has no use for more.
bool HostHasGpu() { return false; }

void RestartPacer() { next_deadline = CounterNow(); }

void PaceFrame(int64_t frame_ns) {
  next_deadline += TicksOfNs(frame_ns);
  const int64_t now = CounterNow();
  if (now >= next_deadline) {
    next_deadline = now;
    return;
  }
  const int64_t wait_100ns = (next_deadline - now) * 10000000 / counter_rate.QuadPart;
  LARGE_INTEGER due;
  due.QuadPart = -wait_100ns;  // negative: relative to now
  if (pace_timer && SetWaitableTimer(pace_timer, &due, 0, nullptr, nullptr, FALSE)) {
    WaitForSingleObject(pace_timer, INFINITE);
  } else {
    Sleep(DWORD(wait_100ns / 10000));
  }
}

double WallSeconds() {
  return counter_rate.QuadPart ? double(CounterNow()) / double(counter_rate.QuadPart) : 0.0;
}

double CpuSeconds() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0.0;
  return FileTimeSeconds(kernel) + FileTimeSeconds(user);
}

uint64_t HostSeed() {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  return ((uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime) ^
         (uint64_t(GetCurrentProcessId()) << 32) ^ uint64_t(CounterNow());
}
