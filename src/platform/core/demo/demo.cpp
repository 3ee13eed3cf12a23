// The demo of this program run: recorded as the game plays, or played in the
// player's place. Frames are counted at the message pump: what the game
// reads between two pumps belongs to one frame, and what it reads before the
// first pump (start-up) to the demo's header.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "platform/core/backend.h"
#include "file.h"
#include "hooks.h"
#include "platform/demo.h"
#include "platform/core/file_steps.h"
#include "platform/core/draw/raster.h"

#ifndef VERMINA_VERSION
#define VERMINA_VERSION "1.0.0"
#endif

namespace {
enum class Mode { kOff, kRecord, kPlay };
Mode mode = Mode::kOff;
std::string demo_path;
std::string (*describe_end)() = nullptr;

// Recording: the file, opened by RecordDemo and written from StartRecording.
FileHandle out = kNoHandle;
bool out_made = false;  // the file did not exist before RecordDemo
DemoHeader header;
DemoChunkWriter writer;
DemoFrame current;
bool frame_open = false;  // start-up or a frame is being recorded
bool header_written = false;
int64_t frames_recorded = 0;

// Playing.
bool timed = false, quit_at_end = false;
std::string bytes;
DemoReading reading;
DemoCursor cursor;
DemoFrame playing;  // keys and saves; the readings are the cursor's steps
int64_t frame_base = 0;  // the reading before the frame's first
size_t next_reading = 0, next_save = 0;
int64_t last_reading = 0;
int64_t frames_played = 0;
int64_t pace_base = 0;  // real ms minus recorded ms at the pace kept
using Clock = std::chrono::steady_clock;
Clock::time_point timing_start, frame_start;
double slowest = 0;
int64_t slowest_frame = 0;

constexpr int kStderrPathMax = 200;
std::string Shown(const std::string& path) {
  return path.size() > kStderrPathMax ? "..." + path.substr(path.size() - kStderrPathMax) : path;
}

void Write(const std::string& data) {
  if (out == kNoHandle || data.empty()) return;
  if (!AppendToFile(out, data.data(), data.size())) {
    // The game goes on; only the recording stops, as a full disk would have it.
    std::fprintf(stderr, "ヴェルミナサーガ: the demo %s could not be written on; it ends at frame %lld\n",
                 Shown(demo_path).c_str(), (long long)frames_recorded);
    CloseFileHandle(out);
    out = kNoHandle;
  }
}

// The frame just played is done: into the header (start-up) or the chunk,
// and a chunk out to the file each second, so a run that dies keeps all
// but its last second.
void CloseRecordedFrame() {
  if (!frame_open) return;
  frame_open = false;
  if (!header_written) {
    header.start_up = current;
    Write(EncodeDemoHeader(header, writer.state));
    header_written = true;
    return;
  }
  AddDemoFrame(writer, current);
  ++frames_recorded;
  if (writer.frames >= kDemoChunkFrames) Write(TakeDemoChunk(writer));
}

void PrintEnd() {
  const std::string state = describe_end ? describe_end() : std::string();
  char hash[20];
  std::snprintf(hash, sizeof hash, "%016llx", (unsigned long long)DemoPixelHash(back_buffer));
  std::fprintf(stderr, "ヴェルミナサーガ: the demo ended at frame %lld (%s%sscreen %s)%s\n",
               (long long)frames_played, state.c_str(), state.empty() ? "" : ", ", hash,
               quit_at_end || timed ? "" : "; close the window to quit");
  if (!timed) return;
  const double total = std::chrono::duration<double>(Clock::now() - timing_start).count();
  std::printf("timedemo %s: %lld frames in %.3f s, %.1f frames per second, slowest frame %.2f ms (frame %lld)\n",
              Shown(demo_path).c_str(), (long long)frames_played, total,
              total > 0 ? double(frames_played) / total : 0.0, slowest * 1e3, (long long)slowest_frame);
  std::fflush(stdout);
}

// Watching: the frame is not shown before its moment in the recording.
// After a hold (a minimised window) the pace starts again from now, and a
// recorded hold longer than a second (a machine asleep for days) is watched
// as a second: the game's clock still reads as recorded.
constexpr int64_t kLongestWatchedWaitMs = 1000;
int KeepRecordedPace() {
  const std::vector<int64_t>& steps = cursor.state.steps;
  const int64_t target = steps.empty() ? last_reading : frame_base + steps[0];
  if (frames_played == 1 || BackendMs() - pace_base > target + 100) pace_base = BackendMs() - target;
  if (target - (BackendMs() - pace_base) > kLongestWatchedWaitMs)
    pace_base = BackendMs() - target + kLongestWatchedWaitMs;
  for (;;) {
    const int64_t ahead = target - (BackendMs() - pace_base);
    if (ahead <= 0) return 0;
    BackendSleepMs(int(std::min<int64_t>(ahead, 10)));
    if (BackendPump() != 0) return -1;
  }
}
}  // namespace

bool RecordDemo(const char* path, std::string& error) {
  if (mode != Mode::kOff || out != kNoHandle) return error = "one demo at a time", false;
  if (KindOfFile(path) == FileKind::kOther)
    return error = "the demo " + Shown(path) + " is not a plain file; nothing is recorded into it", false;
  out = OpenFileToRecord(path, out_made);
  if (out == kNoHandle) return error = "the demo " + Shown(path) + " cannot be written", false;
  // Only an empty file or an older demo is written over: a slip of the
  // name must not cost the player a file.
  unsigned char first[kDemoMagicBytes];
  const int got = ReadFileStart(out, first, int(sizeof first));
  if (got != 0 && !StartsAsDemo(first, size_t(got))) {
    CloseFileHandle(out);
    out = kNoHandle;
    return error = "the file " + Shown(path) + " holds something other than a demo; it is left as it is",
           false;
  }
  demo_path = path;
  return true;
}

bool StartRecording(const char* money_path, std::string& error) {
  if (out == kNoHandle || mode != Mode::kOff) return error = "no demo is waiting to be recorded", false;
  // The files themselves are compared, whatever their names: a demo written
  // into the money file would cost the player every yen.
  if (IsSameFile(out, money_path)) {
    const std::string target = FinalTarget(demo_path);
    if (out_made && IsSameFile(out, target)) RemoveFile(target);
    CloseFileHandle(out);
    out = kNoHandle;
    return error = "the demo " + Shown(demo_path) + " is the money file under another name; it is left as it is",
           false;
  }
  if (!EmptyFile(out)) {
    CloseFileHandle(out);
    out = kNoHandle;
    return error = "the demo " + Shown(demo_path) + " cannot be written", false;
  }
  mode = Mode::kRecord;
  header = DemoHeader{};
  header.game_version = VERMINA_VERSION;
  writer = DemoChunkWriter{};
  current = DemoFrame{};
  frame_open = true;
  header_written = false;
  frames_recorded = 0;
  return true;
}

bool PlayDemo(const char* path, bool timed_play, bool quit, std::string& error) {
  if (mode != Mode::kOff || out != kNoHandle) return error = "one demo at a time", false;
  // A pipe or device could hold the game up for ever.
  const FileKind kind = KindOfFile(path);
  if (kind != FileKind::kRegular)
    return error = "the demo " + Shown(path) + (kind == FileKind::kMissing ? " does not exist" : " is not a plain file"),
           false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return error = "the demo " + Shown(path) + " cannot be read", false;
  // One byte past the largest demo is enough to refuse a larger file.
  bytes.assign(kDemoMaxFileBytes + 1, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(size_t(in.gcount()));
  std::string why;
  if (!ReadDemo(bytes, reading, why)) return error = "the demo " + Shown(path) + " " + why + ", so it cannot be played", false;
  if (!reading.problem.empty())
    std::fprintf(stderr, "ヴェルミナサーガ: the demo %s %s; it plays its first %lld frames\n",
                 Shown(path).c_str(), reading.problem.c_str(), (long long)reading.frames);
  mode = Mode::kPlay;
  demo_path = path;
  timed = timed_play;
  quit_at_end = quit;
  StartDemoCursor(cursor, bytes, reading);
  playing = reading.header.start_up;
  frame_base = DemoFrameBase(cursor);
  next_reading = next_save = 0;
  last_reading = 0;
  frames_played = 0;
  slowest = 0;
  slowest_frame = 0;
  return true;
}

void DescribeDemoEndWith(std::string (*describe)()) { describe_end = describe; }

bool DemoIsPlaying() { return mode == Mode::kPlay; }

int DemoMoneyFile(unsigned char* money, int size) {
  const int kept = std::clamp(size, 0, 4);
  std::copy(reading.header.money, reading.header.money + kept, money);
  return std::min(reading.header.money_bytes, kept);
}

bool DemoSaveOutcome() { return next_save < playing.saves.size() && playing.saves[next_save++]; }

void NoteMoneyFileRead(const unsigned char* money, int got) {
  if (mode != Mode::kRecord) return;
  header.money_bytes = got < 0 ? -1 : std::min(got, 4);
  for (int i = 0; i < header.money_bytes; ++i) header.money[i] = money[i];
}

void NoteSaveOutcome(bool saved) {
  if (mode == Mode::kRecord && frame_open && int(current.saves.size()) < kDemoMaxSaves)
    current.saves.push_back(saved);
}

uint64_t DemoSeed(uint64_t seed) {
  if (mode == Mode::kRecord) header.seed = seed;
  return mode == Mode::kPlay ? reading.header.seed : seed;
}

int64_t DemoClock(int64_t real_ms) {
  if (mode == Mode::kPlay) {
    // Added up as read: a frame of many readings costs what the game reads.
    const std::vector<int64_t>& steps = cursor.state.steps;
    if (next_reading < steps.size()) {
      last_reading = (next_reading == 0 ? frame_base : last_reading) + steps[next_reading];
      ++next_reading;
    }
    return last_reading;
  }
  if (mode == Mode::kRecord && frame_open && int(current.clock.size()) < kDemoMaxReadings) {
    // Never back before the last reading kept, whatever the system clock does.
    real_ms = std::max(real_ms, current.clock.empty() ? writer.state.last_reading : current.clock.back());
    current.clock.push_back(real_ms);
  }
  return real_ms;
}

void DemoKeys(signed char snapshot[256]) {
  if (mode == Mode::kOff) return;
  unsigned keys = 0;
  for (int i = 0; i < kDemoKeyCount; ++i)
    if (snapshot[kDemoKeys[i]] == 1) keys |= 1u << i;
  if (mode == Mode::kPlay) keys = playing.keys;
  if (mode == Mode::kRecord) current.keys = keys;
  // Only the game keys, and only as the demo has them.
  std::fill(snapshot, snapshot + 256, 0);
  for (int i = 0; i < kDemoKeyCount; ++i)
    if (keys & (1u << i)) snapshot[kDemoKeys[i]] = 1;
}

int DemoPump(int pumped) {
  if (mode == Mode::kRecord) {
    CloseRecordedFrame();
    frame_open = pumped == 0;
    current = DemoFrame{};
    return pumped;
  }
  if (mode != Mode::kPlay || pumped != 0) return pumped;
  if (timed) {
    const Clock::time_point now = Clock::now();
    if (frames_played == 0) timing_start = now;
    else if (const double took = std::chrono::duration<double>(now - frame_start).count(); took > slowest)
      slowest = took, slowest_frame = frames_played;
    frame_start = now;
  }
  if (frames_played >= reading.frames || !NextDemoFrame(cursor, playing, false)) {
    PrintEnd();
    if (quit_at_end || timed) return -1;
    // The last frame stays on screen until the window is closed.
    while (BackendPump() == 0) BackendKeepFrame(back_buffer);
    return -1;
  }
  ++frames_played;
  frame_base = DemoFrameBase(cursor);
  next_reading = next_save = 0;
  if (!timed && KeepRecordedPace() != 0) return -1;
  return 0;
}

bool DemoTimed() { return mode == Mode::kPlay && timed; }

void DemoStop() {
  if (mode == Mode::kRecord) {
    CloseRecordedFrame();
    Write(TakeDemoChunk(writer));
    Write(EncodeDemoEnd(frames_recorded));
  }
  // A file opened for a recording that never started is left as it was.
  if (out != kNoHandle) CloseFileHandle(out);
  out = kNoHandle;
  mode = Mode::kOff;
  bytes.clear();
  reading = DemoReading{};
}
