// The window and frame operations (platform/window.h) over whichever
// backend is linked in: start-up, the message pump, presenting, stopping.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/core/assets/asset_files.h"
#include "backend.h"
#include "started.h"
#include "platform/core/demo/hooks.h"
#include "platform/draw.h"
#include "platform/folders.h"
#include "platform/core/draw/draw_list.h"
#include "platform/core/draw/images.h"
#include "platform/core/sound/mixer.h"
#include "platform/core/assets/prefetch.h"
#include "platform/core/draw/raster.h"
#include "platform/core/text/text_internal.h"
#include "platform/window.h"

namespace {
WindowRequest request;
std::string title;
bool started = false;

// Lines of at most about 64 characters, broken at spaces: a message box
// does not wrap its text.
std::string Wrapped(const std::string& text) {
  std::string out;
  size_t line = 0;
  for (size_t at = 0; at < text.size();) {
    if (text[at] == '\n') {
      out += '\n', line = 0, ++at;
      continue;
    }
    size_t end = text.find_first_of(" \n", at);
    if (end == std::string::npos) end = text.size();
    const size_t word = end - at;
    if (line > 0 && line + 1 + word > 64) out += '\n', line = 0;
    else if (line > 0) out += ' ', ++line;
    out.append(text, at, word);
    line += word;
    at = end < text.size() && text[end] == ' ' ? end + 1 : end;
  }
  return out;
}

// A game started from a desktop menu, or on Windows, has nobody reading
// stderr: a missing font or asset folder is also told in a box. Looked at
// before anything starts, so the box comes before the window.
std::string StartUpProblems() {
  std::string text;
  if (!OpenFont())
    text += "No Japanese font was found among the fonts of this system (IPAGothic, or another "
            "fixed-pitch font with Japanese), so the game shows no text.\n\n";
  std::error_code error;
  const std::string assets = AssetFolder().empty() ? "." : AssetFolder();
  const std::filesystem::path folder = std::filesystem::absolute(assets, error).lexically_normal();
  const std::filesystem::path pictures = folder / "gazou", sounds = folder / "music";
  const bool no_pictures = !std::filesystem::is_directory(pictures, error);
  const bool no_sounds = !std::filesystem::is_directory(sounds, error);
  if (no_pictures && no_sounds)
    text += "No pictures or sounds were found: looked for the folders " + pictures.string() + " and " +
            sounds.string() + ", so the game shows no pictures and plays no sound.\n\n";
  else if (no_pictures)
    text += "No pictures were found: looked for the folder " + pictures.string() +
            ", so the game shows no pictures.\n\n";
  else if (no_sounds)
    text += "No sounds were found: looked for the folder " + sounds.string() +
            ", so the game plays no sound.\n\n";
  if (text.empty()) return text;
  text += "The game goes on without them.";
  return Wrapped(text);
}
}  // namespace

int RequestScreenMode(int width, int height, int colour_bits, int refresh_rate) {
  if (width <= 0 || height <= 0 || (colour_bits != 8 && colour_bits != 16 && colour_bits != 32))
    return -1;
  request.width = width;
  request.height = height;
  request.refresh_rate = refresh_rate;
  return 0;
}

int UseWindowedMode(int /*flag*/) { return 0; }

int UsePlayerDisplay(int full_screen, int scale) {
  if (scale < 1 || scale > 16) return -1;
  request.full_screen = full_screen != 0;
  request.scale = scale;
  return 0;
}

int SetWindowTitle(const char* text) {
  title = text ? text : "";
  return 0;
}

int StartPlatform() {
  if (started) return 0;
  request.title = title.c_str();
  const std::string problem = StartUpProblems();
  request.problem = problem.c_str();
  request.unseen = DemoTimed();
  // The pictures decode on the other core while the window opens. Not
  // when a problem is to be shown: that is done before any other thread
  // starts, and a game without its assets or font has little to gain.
  if (BackendPrefetches() && problem.empty()) StartPrefetch();
  if (BackendStart(request) != 0) {
    StopPrefetch();
    return -1;
  }
  SeedRandom(DemoSeed(BackendSeed()));
  ResetAssetReport();
  // The back buffer's memory is first written here rather than by the
  // first frame's clear: the first touch of each page costs the system a
  // fault, some milliseconds for the whole buffer.
  std::fill(std::begin(back_buffer), std::end(back_buffer), 0u);
  SetColourKey(0, 0, 0);
  SetBlend(kBlendNone, 0);
  started = true;
  return 0;
}

int TargetBackBuffer(int target) { return started && target == -2 ? 0 : -1; }

int PumpMessages() {
  if (!started) return -1;
  // The frame loop begins once start-up has loaded everything.
  ReportIfNoAssetFound();
  StopPrefetch();
  const int pumped = BackendPump();
  CompleteArrivedClips();
  return DemoPump(pumped);
}

int PresentFrame() {
  if (!started) return -1;
  // Timing a demo: every frame drawn, none shown or waited for.
  if (DemoTimed()) return FinishFrame(), 0;
  if (FinishFrame()) {
    BackendPresent(back_buffer);
  } else {
    BackendKeepFrame(back_buffer);
  }
  return 0;
}

int StopPlatform() {
  // A demo chosen for a game that never started lets go of its file.
  if (!started) return DemoStop(), 0;
  StopPrefetch();
  ReleaseClips();
  ForgetShownFrame();
  ReleaseImages();
  ReleaseFonts();
  BackendStop();
  DemoStop();
  started = false;
  return 0;
}

int ClearBackBuffer() {
  RecordClear();
  return 0;
}

int MakeColour(int red, int green, int blue) {
  return int(Rgb(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255)));
}

// Timing a demo is held by nothing: it shows nothing and plays no sound,
// and a window that never gets the focus (started by a script, with no
// window manager) must not stop it.
bool HoldWhileInactive() { return !DemoTimed(); }

bool PlatformStarted() { return started; }
