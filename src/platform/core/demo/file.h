// The demo file: a recorded run, as bytes. Everything the game reads from
// outside itself (the random seed, the money file it started with, and per
// frame every clock reading, the game keys down and the outcome of each
// save) in a small run-length-coded stream of checked chunks, so a file cut
// short by a crash still plays to its last whole chunk. docs/demo_format.md
// describes the bytes for other tools.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kDemoFormat = 1;
// The game keys, bit 0 first: the only keys the game reads.
constexpr int kDemoKeyCount = 8;
extern const int kDemoKeys[kDemoKeyCount];  // DirectInput scan codes
// Limits a reader holds a file to; a writer never comes near them.
constexpr size_t kDemoMaxFileBytes = size_t(16) << 20;
constexpr int64_t kDemoMaxFrames = int64_t(1) << 26;  // over 300 hours at 60 Hz
constexpr int kDemoMaxReadings = 65535;               // clock readings in one frame
constexpr int kDemoMaxSaves = 16;                     // saves in one frame
constexpr int kDemoChunkFrames = 60;                  // a writer's chunk: a second

struct DemoFrame {
  unsigned keys = 0;            // bit per game key
  std::vector<int64_t> clock;  // every clock reading of the frame, in order
  std::vector<bool> saves;     // each save's outcome, in order
};

struct DemoHeader {
  int format = kDemoFormat;
  std::string game_version;
  uint64_t seed = 0;
  int money_bytes = -1;  // -1: there was no money file; else 0..4 bytes read
  unsigned char money[4] = {};
  DemoFrame start_up;  // the clock readings of start-up, before the first frame
};

// What a frame is coded against: the frame before it.
struct DemoCodeState {
  unsigned keys = 0;
  int64_t last_reading = 0;
  std::vector<int64_t> steps;  // the frame before's readings as steps
};

// Whether a file's first bytes (up to 8 of them) are a demo's: a file a
// recording may write over.
constexpr size_t kDemoMagicBytes = 8;
bool StartsAsDemo(const unsigned char* bytes, size_t size);

// Writing: the header (with the start-up readings), then chunks of frames
// as they come, then the end.
std::string EncodeDemoHeader(const DemoHeader& header, DemoCodeState& state);
struct DemoChunkWriter {
  DemoCodeState state;
  std::string payload;
  int frames = 0;
  int pending_repeats = 0;  // frames equal to the one before, not yet coded
};
void AddDemoFrame(DemoChunkWriter& writer, const DemoFrame& frame);
// The frames added since the last chunk as one chunk (empty when none).
std::string TakeDemoChunk(DemoChunkWriter& writer);
std::string EncodeDemoEnd(int64_t frames);

// Reading. A file is refused (false) when its header cannot be used: not a
// demo, a newer format, a damaged header. Otherwise its frames are good up
// to `frames`; `problem` says why the rest, if any, cannot be played (cut
// short, damaged, longer than it says), empty when the file is whole. Both
// error and problem go on from the file's name: "is cut short (...)",
// "has a damaged header (...)".
struct DemoReading {
  DemoHeader header;
  int64_t frames = 0;
  std::string problem;
  // Where the frames are: the good chunks' payloads and frame counts.
  std::vector<std::pair<size_t, size_t>> payloads;  // offset, length
  std::vector<int> chunk_frames;
  DemoCodeState after_start_up;  // what the first chunk is coded against
};
bool ReadDemo(const std::string& bytes, DemoReading& reading, std::string& error);

// Frames one by one out of a file ReadDemo accepted.
struct DemoCursor {
  const std::string* bytes = nullptr;
  const DemoReading* reading = nullptr;
  DemoCodeState state;
  int64_t step_sum = 0;    // of state.steps
  bool rest_zero = false;  // every step after the first is 0 (false: unknown)
  size_t chunk = 0, at = 0;
  int repeats_left = 0;
  int64_t frame = 0;
};
void StartDemoCursor(DemoCursor& cursor, const std::string& bytes, const DemoReading& reading);
// False after the last good frame. Without readings the frame's clock is
// left empty: its readings are then cursor.state.steps after
// DemoFrameBase(cursor), to be added up as they are read, so a frame costs
// what is read of it, even when it repeats one of 65535 readings.
bool NextDemoFrame(DemoCursor& cursor, DemoFrame& frame, bool readings = true);
// The last reading before the frame the cursor gave last.
inline int64_t DemoFrameBase(const DemoCursor& cursor) { return cursor.state.last_reading - cursor.step_sum; }

// FNV-1a of 800 x 600 pixels: the end state's picture in one number.
uint64_t DemoPixelHash(const uint32_t* pixels);
