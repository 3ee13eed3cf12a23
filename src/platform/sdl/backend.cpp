// The game's backend: an SDL2 window showing the back buffer once per frame,
// paced to the display's refresh; SDL audio running the mixer; the keyboard
// mapped to DirectInput codes.
//
// Presenting: on a machine with a GPU the first frames go through an
// accelerated renderer with vsync while we measure it. If its presents really wait for the retrace
// and cost little, it stays; otherwise (no GPU, software GL under Xvfb,
// vsync switched off) the window's own surface takes the frames and a
// sleep to the next refresh deadline paces them.
#include <SDL.h>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/backend.h"
#include "platform/core/host.h"
#include "platform/core/sound/mixer.h"
#include "platform/core/draw/raster.h"
#include "display.h"
#include "gamepad.h"
#include "keymap.h"

namespace {
constexpr int kRate = 44100;

SDL_Window* window = nullptr;
SDL_AudioDeviceID audio = 0;
// Finding a sound device (probing ALSA, falling back) takes 100-150 ms;
// it runs beside the asset loading and the first frames. Joined as soon as
// it is done, and at the latest when the program ends, however it ends: a
// std::thread destroyed while still joinable aborts the process.
struct AudioOpener {
  std::thread thread;
  void Join() {
    if (!thread.joinable()) return;
    if (thread.get_id() == std::this_thread::get_id()) return thread.detach();
    thread.join();
  }
  ~AudioOpener() { Join(); }
} audio_opener;
std::atomic<bool> audio_settled{false};  // the opener is done: audio is what it found
// The mixer's state is shared by the callback and the game's sound calls
// under this lock (not SDL's device lock, so no sound call waits for the
// device to be found; sounds started before that begin when it is).
std::mutex mixer_lock;
bool closed = false;
bool active = true;
// The window lost the picture shown last (exposed, restored, shown again):
// even a frame equal to the last one is sent again.
bool picture_lost = true;
uint64_t start_ticks = 0;
int64_t frame_ns = 1000000000 / 60;
// Without any audio device the mixer is run from the clock instead, so
// sounds still take their real time.
int64_t silent_mixed_frames = 0;
int dik_of_scancode[SDL_NUM_SCANCODES];
// Whether the window holds a frame of ours to show again.
bool frame_shown = false;
#if !defined(_WIN32)
pid_t problem_box = 0;  // the child showing a start-up problem, until it ends

void ReapProblemBox() {
  if (problem_box > 0 && waitpid(problem_box, nullptr, WNOHANG) != 0) problem_box = 0;
}

void CloseInheritedFiles() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
  if (close_range(STDERR_FILENO + 1, ~0u, 0) == 0) return;
#endif
  const long most = std::min(sysconf(_SC_OPEN_MAX), 65536L);
  for (int fd = STDERR_FILENO + 1; fd < (most > 0 ? int(most) : 1024); ++fd) close(fd);
}
#else
void ReapProblemBox() {}
#endif

bool OnRealDisplay() {
  // With no display SDL falls back to drawing off screen, where nobody
  // would ever see the game or be able to close it.
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
         std::strcmp(driver, "evdev") != 0;
}

// Video on a real display. When one is named but does not answer (a
// server busy starting up), a few more tries are made before giving up.
bool OpenVideo() {
  const bool display_named = SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (attempt > 0) SDL_Delay(200);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "ヴェルミナサーガ: cannot open a window: %s\n", SDL_GetError());
      return false;
    }
    if (OnRealDisplay()) {
      HostWatchDisplay();
      return true;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!display_named) break;
  }
  std::fprintf(stderr, "ヴェルミナサーガ: no display to open the window on "
                       "(start the game inside a desktop session).\n");
  return false;
}

void AudioCallback(void*, Uint8* stream, int bytes) {
  std::lock_guard<std::mutex> lock(mixer_lock);
  MixAudio(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

bool OpenAudio() {
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  // 256 frames (5.8 ms at 44.1 kHz): a sound started in a frame leaves the
  // mixer within that much, so Z to the swing stays under 25 ms.
  want.samples = 256;
  want.callback = AudioCallback;
  audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  // No sound device: the sounds are moved on from the clock at each sound
  // call instead (see MixSilentlyToNow), with no thread waking to mix.
  if (audio == 0) std::fprintf(stderr, "ヴェルミナサーガ: sound is off: no sound device could be opened\n");
  if (audio != 0) SDL_PauseAudioDevice(audio, 0);
  return audio != 0;
}

void AwaitAudio() { audio_opener.Join(); }

// Plays, loops and waits take their real time, though nothing is heard.
void MixSilentlyToNow() {
  const int64_t target = int64_t(BackendMs()) * kRate / 1000;
  if (silent_mixed_frames < target) AdvanceAudio(target - silent_mixed_frames);
  silent_mixed_frames = std::max(silent_mixed_frames, target);
}

enum class Presenter { kProbing, kVsync, kSurface };
Presenter presenter = Presenter::kSurface;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
constexpr int kProbeWarmUp = 5;
constexpr int kProbeFrames = 20;
int probe_count = 0;
double probe_blocked = 0, probe_cpu = 0;

bool StartVsyncProbe() {
  if (!HostHasGpu()) return false;
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  SDL_RendererInfo info;
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC))
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                kScreenW, kScreenH);
  if (texture) {
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    probe_count = 0;
    probe_blocked = probe_cpu = 0;
    return true;
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  renderer = nullptr;
  return false;
}

bool UseWindowSurface() {
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  texture = nullptr;
  renderer = nullptr;
  presenter = Presenter::kSurface;
  return SDL_GetWindowSurface(window) != nullptr;
}

void PresentThroughRenderer(const uint32_t* pixels) {
  const double cpu0 = CpuSeconds();
  SDL_UpdateTexture(texture, nullptr, pixels, kScreenW * 4);
  const SDL_Rect target = ScaledTarget(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &target);
  const double wall0 = WallSeconds();
  SDL_RenderPresent(renderer);
  const double blocked = WallSeconds() - wall0;
  const double cpu = CpuSeconds() - cpu0;
  if (presenter == Presenter::kVsync) return;
  if (++probe_count > kProbeWarmUp) {
    probe_blocked += blocked;
    probe_cpu += cpu;
  }
  if (probe_count == kProbeWarmUp + kProbeFrames) {
    // Real vsync holds each present for much of a refresh; a cheap one
    // costs well under a millisecond of processor time.
    const double period = double(frame_ns) * 1e-9;
    if (probe_blocked / kProbeFrames > 0.4 * period && probe_cpu / kProbeFrames < 1e-3) {
      presenter = Presenter::kVsync;
      return;
    }
    UseWindowSurface();
  }
  PaceFrame(frame_ns);
}

// Puts the frame presented last back on screen at once: a window moved
// away from over ours leaves its picture behind otherwise, and while the
// game is held or waits for a sound no new frame comes to cover it.
void ShowLastFrame() {
  if (!window || !frame_shown) return;
  if (presenter != Presenter::kSurface) {
    const SDL_Rect target = ScaledTarget(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
  } else {
    SDL_UpdateWindowSurface(window);
  }
}

void HandleEvent(const SDL_Event& e) {
  HandleDisplayKeys(e);
  HandleGamepadEvent(e);
  if (e.type == SDL_QUIT) closed = true;
  if (e.type != SDL_WINDOWEVENT) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE: closed = true; break;
    case SDL_WINDOWEVENT_EXPOSED: ShowLastFrame(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: active = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: active = true; picture_lost = true; break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED: picture_lost = true; break;
    default: break;
  }
}

// SDL's box waits for the player's click; the game must not. Where
// processes fork, a child forked before the game starts any other thread
// shows the box and ends; the game goes on, and the box stays up even
// after the game has ended. Windows has no fork: a thread of its own shows
// it there, left to run when the game ends.
void ShowProblem(const char* title, const char* text) {
#if defined(_WIN32)
  std::thread([t = std::string(title), m = std::string(text)] {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, t.c_str(), m.c_str(), nullptr);
  }).detach();
#else
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // The child keeps nothing of the game's: above all not the descriptor
    // of the single-copy claim, which would outlive the game.
    CloseInheritedFiles();
    // Ended by the signals that end any program, not taken as a close.
    for (int s : {SIGTERM, SIGINT, SIGHUP}) signal(s, SIG_DFL);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title, text, nullptr);
    _exit(0);
  }
  if (child > 0) problem_box = child;
#endif
}

// Unseen (a demo timed): no window, no sound device, no box and no claim
// on the screen, so it runs on a server without a display or a sound card,
// and beside any other copy. The clock is all it uses; a close signal ends
// it at once, as nothing is saved.
bool timed_run = false;

int StartTimed() {
  timed_run = true;
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "ヴェルミナサーガ: cannot start SDL: %s\n", SDL_GetError());
    return -1;
  }
  closed = false;
  active = true;
  start_ticks = SDL_GetTicks64();
  return 0;
}
}  // namespace

int BackendStart(const WindowRequest& request) {
  if (request.unseen) return StartTimed();
  if (!HostStart(request.title)) {
    std::fprintf(stderr, "ヴェルミナサーガ: a copy of the game is already running on this screen.\n");
    return -1;
  }
  if (request.problem && *request.problem) ShowProblem(request.title, request.problem);
  // The window-surface path: a tenth of the cost of GL under software GL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  // SIGINT and SIGTERM are the host's, with SIGHUP, as a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!OpenVideo()) {
    BackendStop();
    return -1;
  }
  window = OpenGameWindow(request);
  presenter = StartVsyncProbe() ? Presenter::kProbing : Presenter::kSurface;
  if (!window || (presenter == Presenter::kSurface && !UseWindowSurface())) {
    std::fprintf(stderr, "ヴェルミナサーガ: cannot open a window: %s\n", SDL_GetError());
    BackendStop();
    return -1;
  }
  SDL_DisableScreenSaver();
  QuietAudioErrors();
  // Gamepads first: SDL's subsystem start-up is not meant to run on two
  // threads at once.
  OpenGamepads();
  audio_settled = false;
  audio_opener.thread = std::thread([] {
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    OpenAudio();
    audio_settled.store(true, std::memory_order_release);
    // SDL keeps per-thread data (its error text) for threads it did not
    // make; this one ends here.
    SDL_TLSCleanup();
  });
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) dik_of_scancode[s] = DirectInputCode(s);
  SDL_DisplayMode mode;
  int refresh = 60;
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) refresh = mode.refresh_rate;
  frame_ns = 1000000000 / refresh;
  closed = false;
  active = true;
  picture_lost = true;
  frame_shown = false;
  silent_mixed_frames = 0;
  start_ticks = SDL_GetTicks64();
  RestartPacer();
  return 0;
}

void BackendStop() {
  AwaitAudio();
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  texture = nullptr;
  renderer = nullptr;
  if (audio) SDL_CloseAudioDevice(audio);
  audio = 0;
  CloseGamepads();
  ForgetGameWindow();
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  SDL_Quit();  // also lets the screen saver run again
  if (!timed_run) HostStop();
  timed_run = false;
}

bool BackendCloseAsked() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  if (HostCloseRequested()) closed = true;
  return closed;
}

int BackendPump() {
  BackendCloseAsked();
  ReapProblemBox();
  if (audio_settled.load(std::memory_order_acquire)) AwaitAudio();
  // Full screen switches asked for since the last frame, taken as one.
  ApplyFullScreenWish();
  if (!active && !closed && HoldWhileInactive()) {
    AwaitAudio();
    // Held here while inactive or minimised, with every sound paused.
    if (audio) SDL_PauseAudioDevice(audio, 1);
    while (!active && !closed) {
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
      if (HostCloseRequested()) closed = true;
    }
    if (audio) SDL_PauseAudioDevice(audio, 0);
    // Without a device the time away passes unheard, as a paused one would.
    if (!audio) silent_mixed_frames = std::max(silent_mixed_frames, int64_t(BackendMs()) * kRate / 1000);
    RestartPacer();
  }
  return closed ? -1 : 0;
}

void BackendPresent(const uint32_t* pixels) {
  if (!window) return;
  const bool whole = picture_lost;
  picture_lost = false;
  frame_shown = true;
  if (presenter != Presenter::kSurface) return PresentThroughRenderer(pixels);
  PresentScaledOnSurface(window, pixels, whole);
  PaceFrame(frame_ns);
}

void BackendKeepFrame(const uint32_t* pixels) {
  // While the presenter is being measured every frame counts.
  if (picture_lost || presenter == Presenter::kProbing) return BackendPresent(pixels);
  if (presenter == Presenter::kVsync) {
    // The texture still holds the frame; the retrace paces as before.
    const SDL_Rect target = ScaledTarget(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
    return;
  }
  SurfaceKeptFrame();
  PaceFrame(frame_ns);
}

void BackendReadKeys(signed char snapshot[256]) {
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int s = 0; s < count && s < SDL_NUM_SCANCODES; ++s)
    if (state[s] && dik_of_scancode[s] >= 0) snapshot[dik_of_scancode[s]] = 1;
  ReadGamepads(snapshot);
}

int64_t BackendMs() { return int64_t(SDL_GetTicks64() - start_ticks); }
void BackendSleepMs(int ms) { SDL_Delay(Uint32(ms)); }

uint64_t BackendSeed() { return HostSeed() ^ SDL_GetPerformanceCounter(); }

int BackendAudioRate() { return kRate; }

bool BackendPrefetches() { return true; }

bool BackendAssetComing(const char*) { return false; }

void BackendLockAudio() {
  mixer_lock.lock();
  if (audio_settled.load(std::memory_order_acquire) && !audio && window) MixSilentlyToNow();
}

void BackendUnlockAudio() { mixer_lock.unlock(); }
