/*
 * Turns replay text into a Replay and back, and plays a Replay or a demo file through the headless
 * backend from a fresh start. ParseReplay and FormatReplay share one key-name table, and AddFrame
 * builds run-length runs one frame at a time for a recorder. PlayReplayRuns prepares Money.dat,
 * resets the headless clock, starts the game and feeds each run's keys for its frame count.
 * PlayDemoFile takes its input from a demo instead. Both then read EndState before ShutDown.
 */
#include "replay.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/demo.h"
#include "platform/headless/controls.h"
#include "shell/frame_loop.h"
#include "shell/keys.h"
#include "shell/state.h"

namespace {
// Shared by KeyCode and KeyName; names are case-sensitive.
const std::pair<const char*, int> kKeys[] = {
    {"Z", kKeyZ},   {"X", kKeyX},       {"C", kKeyC},       {"P", kKeyP},
    {"Up", kKeyUp}, {"Down", kKeyDown}, {"Left", kKeyLeft}, {"Right", kKeyRight},
};

std::string Hex(const std::vector<unsigned char>& bytes) {
  std::string s;
  char b[4];
  for (unsigned char c : bytes) {
    // A space goes before every byte but the first: {0xE8, 0x03} gives "E8 03".
    std::snprintf(b, sizeof b, s.empty() ? "%02X" : " %02X", c);
    s += b;
  }
  return s;
}

std::string ActiveScenes() {
  std::string s;
  const std::pair<const char*, bool> scenes[] = {
      {"title", title_on},   {"menu", menu_on},     {"shop", shop_on},   {"help", help_on},
      {"status", status_on}, {"battle", battle_on}, {"clear", clear_on}, {"over", over_on}};
  // Flags that are on join in this fixed order with commas; with none on the result is "none".
  for (auto [name, on] : scenes)
    if (on) s += (s.empty() ? "" : ",") + std::string(name);
  return s.empty() ? "none" : s;
}
}  // namespace

// -1 marks an unknown name, and ParseReplay refuses any line holding one.
int KeyCode(const std::string& name) {
  for (auto [n, code] : kKeys)
    if (name == n) return code;
  return -1;
}

// A code outside the table is written as "?", which KeyCode refuses, so such a replay does not
// parse back.
std::string KeyName(int code) {
  for (auto [n, c] : kKeys)
    if (c == code) return n;
  return "?";
}

bool ParseReplay(const std::string& text, Replay& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // A "#" line joins the notes only while no run, step change or money bytes have been read,
    // matching FormatReplay, which writes notes first.
    if (line.rfind("#", 0) == 0 && out.runs.empty() && out.frame_us == 16667 && !out.money_file)
      out.notes += line + "\n";
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    if (first == "step") {
      // Sets error and returns false in one statement; a missing, zero or negative step is
      // refused.
      if (!(words >> out.frame_us) || out.frame_us <= 0) return error = "bad step, line " + std::to_string(number), false;
    } else if (first == "money") {
      std::string byte;
      std::vector<unsigned char> bytes;
      while (words >> byte) {
        if (byte == "none") break;
        bytes.push_back((unsigned char)std::stoul(byte, nullptr, 16));
      }
      // "none" clears the money file; a bare "money" line gives an empty file, not none.
      if (byte == "none") out.money_file.reset(); else out.money_file = bytes;
    } else if (first == "expect") {
      std::string name, value, word;
      words >> name;
      while (words >> word) value += (value.empty() ? "" : " ") + word;
      out.expect[name] = value;
    } else {
      int frames = 0;
      try {
        // Any other first word must be a frame count, followed by the keys held for that many
        // frames.
        frames = std::stoi(first);
      } catch (...) {
        return error = "bad line " + std::to_string(number), false;
      }
      std::vector<int> keys;
      std::string key;
      while (words >> key) {
        if (KeyCode(key) < 0) return error = "unknown key " + key + ", line " + std::to_string(number), false;
        keys.push_back(KeyCode(key));
      }
      out.runs.emplace_back(frames, keys);
    }
  }
  return true;
}

std::string FormatReplay(const Replay& replay) {
  std::ostringstream out;
  out << replay.notes << "step " << replay.frame_us << "\n";
  out << "money " << (replay.money_file ? Hex(*replay.money_file) : "none") << "\n";
  for (const auto& [frames, keys] : replay.runs) {
    out << frames;
    for (int k : keys) out << " " << KeyName(k);
    out << "\n";
  }
  for (const auto& [name, value] : replay.expect) out << "expect " << name << " " << value << "\n";
  return out.str();
}

void AddFrame(Replay& replay, const std::vector<int>& keys) {
  // Key order counts: {Z, Up} and {Up, Z} start separate runs. Frames {}, {}, {Z} give the runs
  // (2, none) and (1, Z).
  if (!replay.runs.empty() && replay.runs.back().second == keys) {
    ++replay.runs.back().first;
  } else {
    replay.runs.emplace_back(1, keys);
  }
}

namespace {
// FNV-1a over a frame's pixels, as the game prints it at a demo's end.
std::string PixelHash(const uint32_t* p) {
  uint64_t hash = 1469598103934665603ull;
  // Each 32-bit pixel is one hashing step, so p must hold 800 × 600 pixels.
  for (int i = 0; i < 800 * 600; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  char h[20];
  std::snprintf(h, sizeof h, "%016llx", (unsigned long long)hash);
  return h;
}
}  // namespace

std::map<std::string, std::string> EndState(int64_t frames) {
  const std::string h = PixelHash(HeadlessPresented());
  std::ifstream file("Money.dat", std::ios::binary);
  // An unopenable file reports "none", which sets a run that never saved apart from one that saved
  // an empty file.
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
  return {
      {"frames", std::to_string(frames)},
      {"scene", ActiveScenes()},
      {"money", std::to_string(money)},
      {"level", std::to_string(level)},
      {"life_left", std::to_string(life_left)},
      {"battle_mode", std::to_string(battle_mode)},
      {"hero", std::to_string(int(hero_x)) + "," + std::to_string(int(hero_y))},
      {"money_file", file ? Hex(bytes) : "none"},
      {"screen", h},
  };
}

namespace {
std::map<std::string, std::string> PlayReplayRuns(const Replay& replay, const std::string& demo) {
  // Removed first so a replay without money bytes starts with no save file.
  std::remove("Money.dat");
  if (replay.money_file) {
    std::ofstream f("Money.dat", std::ios::binary);
    f.write(reinterpret_cast<const char*>(replay.money_file->data()), std::streamsize(replay.money_file->size()));
  }
  HeadlessReset();
  HeadlessSetFrameMicros(replay.frame_us);
  int64_t frames = 0;
  if (std::string error; !demo.empty() && !(RecordDemo(demo.c_str(), error) && StartRecording("Money.dat", error)))
    return {{"error", error}};
  if (StartUp() != 0) return {{"error", "start-up failed"}};
  for (const auto& [count, keys] : replay.runs) {
    HeadlessSetKeys(keys);
    // A non-zero RunFrame ends only the current run; later runs still play, and frames counts only
    // frames that returned zero.
    for (int i = 0; i < count; ++i, ++frames)
      if (RunFrame() != 0) break;
  }
  auto state = EndState(frames);
  ShutDown();
  return state;
}
}  // namespace

std::map<std::string, std::string> PlayReplay(const Replay& replay) { return PlayReplayRuns(replay, ""); }

std::map<std::string, std::string> RecordReplayAsDemo(const Replay& replay, const std::string& path) {
  return PlayReplayRuns(replay, path);
}

std::map<std::string, std::string> PlayDemoFile(const std::string& path, bool timed) {
  HeadlessReset();
  // A refused demo returns before StartUp, so the game never starts.
  if (std::string error; !PlayDemo(path.c_str(), timed, true, error)) return {{"error", error}};
  int64_t frames = 0;
  if (StartUp() != 0) return {{"error", "start-up failed"}};
  while (RunFrame() == 0) ++frames;
  auto state = EndState(frames);
  // A timed run shows no frame: the last one drawn is the one to compare.
  state["screen"] = PixelHash(HeadlessBackBuffer());
  ShutDown();
  return state;
}
