// The player's settings file (platform/settings.h): "key=value" lines,
// read through the host's steps and saved as the money file is, with no
// demo standing in.
#include <cstdio>
#include <string>
#include <vector>

#include "file_steps.h"
#include "platform/folders.h"
#include "platform/settings.h"

namespace {
// A settings file is a few lines; anything larger is not one.
constexpr int kMaxSettingsBytes = 4096;
// Another copy saving its settings at the same moment is waited for.
constexpr int kSaveWaitMs = 500;

bool ReadNumber(const std::string& text, int low, int high, int& out) {
  if (text.empty() || text.size() > 3) return false;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < low || n > high) return false;
  out = n;
  return true;
}

// "" (the system's) or a language code as --lang takes it.
bool ReadCode(const std::string& text, std::string& out) {
  if (!text.empty() && (text.size() < 2 || text.size() > 8)) return false;
  for (char c : text)
    if (c < 'a' || c > 'z') return false;
  out = text;
  return true;
}

// One "key=value" line into s; a key this game does not know is left for
// a later game that does.
bool ReadLine(const std::string& key, const std::string& value, PlayerSettings& s) {
  int flag = 0;
  if (key == "language") return ReadCode(value, s.language);
  if (key == "music") return ReadNumber(value, 0, 100, s.music);
  if (key == "effects") return ReadNumber(value, 0, 100, s.effects);
  if (key == "scale") return ReadNumber(value, 1, 16, s.scale);
  if (key == "fullscreen") {
    if (!ReadNumber(value, 0, 1, flag)) return false;
    s.full_screen = flag == 1;
    return true;
  }
  return true;
}

void Complain(const std::string& path, const std::string& why) {
  std::fprintf(stderr, "ヴェルミナサーガ: %s: %s; the settings are the defaults\n", path.c_str(), why.c_str());
}
}  // namespace

std::string SettingsText(const PlayerSettings& s) {
  return "# ヴェルミナサーガ: the player's settings (key=value)\n"
         "language=" + s.language + "\n" +
         "music=" + std::to_string(s.music) + "\n" +
         "effects=" + std::to_string(s.effects) + "\n" +
         "fullscreen=" + (s.full_screen ? "1" : "0") + "\n" +
         "scale=" + std::to_string(s.scale) + "\n";
}

bool ReadSettingsText(const std::string& text, PlayerSettings& out, std::string& why) {
  PlayerSettings s;
  size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Written on Windows, a line may end in CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0 || line.find('\0') != std::string::npos ||
        !ReadLine(line.substr(0, equals), line.substr(equals + 1), s)) {
      why = "line " + std::to_string(number) + " is not a setting";
      return false;
    }
  }
  out = s;
  return true;
}

std::string SettingsFilePath(bool make_folder) {
  const std::string folder = PlayerSettingsFolder(make_folder);
  return folder.empty() ? "" : folder + "/settings";
}

PlayerSettings ReadSettingsFile(const std::string& path) {
  PlayerSettings settings;
  if (path.empty()) return settings;
  const FileKind kind = KindOfFile(path);
  if (kind == FileKind::kMissing) return settings;
  std::vector<unsigned char> bytes(kMaxSettingsBytes + 1);
  const int got = kind == FileKind::kRegular ? HostReadPlainFile(path, bytes.data(), int(bytes.size())) : -1;
  std::string why;
  if (got < 0)
    Complain(path, "not a plain file that can be read");
  else if (got > kMaxSettingsBytes)
    Complain(path, "too large for a settings file");
  else if (!ReadSettingsText(std::string(bytes.begin(), bytes.begin() + got), settings, why))
    Complain(path, why);
  return settings;
}

bool WriteSettingsFile(const std::string& path, const PlayerSettings& settings) {
  if (path.empty()) return false;
  const std::string text = SettingsText(settings);
  return SaveThroughSteps(path, reinterpret_cast<const unsigned char*>(text.data()), int(text.size()), kSaveWaitMs);
}
