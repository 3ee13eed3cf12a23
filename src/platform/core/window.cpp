// The window and frame operations (platform/window.h) over whichever
// backend is linked in: start-up, the message pump, presenting, stopping.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/core/assets/asset_files.h"
#include "backend.h"
#include "started.h"
#include "platform/core/demo/hooks.h"
#include "platform/draw.h"
#include "platform/folders.h"
#include "platform/language.h"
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

// Lines of at most about 64 columns (a Japanese character takes two),
// broken at spaces or between two Japanese characters: a message box does
// not wrap its text.
std::string Wrapped(const std::string& text) {
  const auto wide = [](const std::string& s, size_t at) { return (unsigned char)s[at] >= 0xE3; };
  const auto length = [](unsigned char c) { return c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2; };
  std::string out;
  size_t line = 0;
  for (size_t at = 0; at < text.size();) {
    if (text[at] == '\n') {
      out += '\n', line = 0, ++at;
      continue;
    }
    // A word runs to a space or a line end; a Japanese character is a
    // word of its own.
    size_t end = at, columns = 0;
    if (wide(text, at)) {
      // Closing marks stay with the character before them.
      do end += length(text[end]), columns += 2;
      while (end < text.size() && (text.compare(end, 3, "、") == 0 || text.compare(end, 3, "。") == 0 ||
                                   text.compare(end, 3, "）") == 0));
    } else {
      while (end < text.size() && text[end] != ' ' && text[end] != '\n' && !wide(text, end))
        end += length(text[end]), ++columns;
    }
    end = std::min(end, text.size());
    const bool spaced = at > 0 && text[at - 1] == ' ';
    if (line > 0 && line + spaced + columns > 64) out += '\n', line = 0;
    else if (line > 0 && spaced) out += ' ', ++line;
    out.append(text, at, end - at);
    line += columns;
    at = end < text.size() && text[end] == ' ' ? end + 1 : end;
  }
  return out;
}

// A printf format (from Tr) filled in.
std::string Filled(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Filled(const char* format, ...) {
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  std::string out(size_t(std::max(size, 0)) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, again);
  va_end(again);
  va_end(args);
  out.pop_back();
  return out;
}

// A game started from a desktop menu, or on Windows, has nobody reading
// stderr: a missing font or asset folder is also told in a box, in the
// player's language. Looked at before anything starts, so the box comes
// before the window.
std::string StartUpProblems() {
  std::string text;
  if (!OpenFont())
    text += Tr("このシステムのフォントに日本語のフォント（IPAゴシック、または日本語を含む等幅フォント）が"
               "見つからないため、文字が表示されません。\n\n");
  std::error_code error;
  const std::string assets = AssetFolder().empty() ? "." : AssetFolder();
  const std::filesystem::path folder = std::filesystem::absolute(assets, error).lexically_normal();
  const std::filesystem::path pictures = folder / "gazou", sounds = folder / "music";
  const bool no_pictures = !std::filesystem::is_directory(pictures, error);
  const bool no_sounds = !std::filesystem::is_directory(sounds, error);
  if (no_pictures && no_sounds)
    text += Filled(Tr("画像と音声が見つかりません（フォルダ %s と %s を探しました）。"
                      "画像は表示されず、音も鳴りません。\n\n"),
                   pictures.string().c_str(), sounds.string().c_str());
  else if (no_pictures)
    text += Filled(Tr("画像が見つかりません（フォルダ %s を探しました）。画像は表示されません。\n\n"),
                   pictures.string().c_str());
  else if (no_sounds)
    text += Filled(Tr("音声が見つかりません（フォルダ %s を探しました）。音は鳴りません。\n\n"),
                   sounds.string().c_str());
  if (text.empty()) return text;
  text += Tr("ゲームはこのまま続きます。");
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
