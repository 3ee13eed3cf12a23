// Reading and playing a demo of the largest shape the format allows: one
// frame of 65535 clock readings, then one-frame chunks repeating it up to
// the 16 MB a file may hold (2.09 million of them), beside the same chunks
// after a frame of one reading. Reading goes in proportion to the file's
// size and a frame plays in proportion to its own readings, whatever the
// frame before held.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/demo/file.h"

namespace {
// The chunks one frame each, every one the frame before again: "F", one
// frame, one byte of payload, a repeat code, the checksum.
std::string ManySmallChunksAfter(int readings) {
  DemoHeader header;
  header.game_version = "1.0.0";
  DemoChunkWriter writer;
  std::string bytes = EncodeDemoHeader(header, writer.state);
  // A frame 16 ms after the one before, its other readings at that moment.
  DemoFrame frame;
  frame.clock.assign(size_t(readings), 16);
  AddDemoFrame(writer, frame);
  bytes += TakeDemoChunk(writer);
  for (int64_t& reading : frame.clock) reading += 16;
  AddDemoFrame(writer, frame);
  const std::string chunk = TakeDemoChunk(writer);
  // The same bytes each time: every chunk repeats the frame before.
  const size_t room = kDemoMaxFileBytes - bytes.size() - 16;
  int64_t frames = 1;
  while (bytes.size() + chunk.size() <= room) bytes += chunk, ++frames;
  return bytes + EncodeDemoEnd(frames);
}

const std::string& LargeFirst() {
  static const std::string bytes = ManySmallChunksAfter(kDemoMaxReadings);
  return bytes;
}
const std::string& SmallFirst() {
  static const std::string bytes = ManySmallChunksAfter(1);
  return bytes;
}

void BM_ReadDemo(benchmark::State& state) {
  const std::string& bytes = state.range(0) ? LargeFirst() : SmallFirst();
  DemoReading reading;
  std::string error;
  for (auto _ : state) {
    if (!ReadDemo(bytes, reading, error) || !reading.problem.empty()) state.SkipWithError("refused");
    benchmark::DoNotOptimize(reading.frames);
  }
  state.counters["frames"] = double(reading.frames);
  state.counters["MB"] = double(bytes.size()) / 1e6;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadDemo)->Arg(0)->Arg(1)->ArgNames({"large_first"})->Unit(benchmark::kMillisecond);

// One frame played as the player takes it: its keys and saves, and the
// four clock readings a frame of the game reads, whatever the frame holds.
void BM_PlayDemoFrame(benchmark::State& state) {
  const std::string& bytes = state.range(0) ? LargeFirst() : SmallFirst();
  DemoReading reading;
  std::string error;
  ReadDemo(bytes, reading, error);
  DemoCursor cursor;
  StartDemoCursor(cursor, bytes, reading);
  DemoFrame frame;
  NextDemoFrame(cursor, frame, false);
  for (auto _ : state) {
    if (!NextDemoFrame(cursor, frame, false)) {
      state.PauseTiming();
      StartDemoCursor(cursor, bytes, reading);
      NextDemoFrame(cursor, frame, false);
      state.ResumeTiming();
    }
    int64_t reading_now = DemoFrameBase(cursor);
    for (size_t i = 0; i < 4 && i < cursor.state.steps.size(); ++i) reading_now += cursor.state.steps[i];
    benchmark::DoNotOptimize(reading_now);
  }
}
BENCHMARK(BM_PlayDemoFrame)->Arg(0)->Arg(1)->ArgNames({"large_first"})->Unit(benchmark::kMicrosecond);
}  // namespace
