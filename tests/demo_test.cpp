// Demo files: the coding round trip, the size of a long run, and what the
// reader makes of files that are cut, damaged, newer or foreign; then the
// run itself: a save that failed fails again on watching, a recording that
// died plays to its last whole second, and a timed run ends the same.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <fstream>
#include <iterator>
#include <random>

#include "game_fixture.h"
#include "platform/core/demo/file.h"
#include "platform/clock.h"
#include "platform/demo.h"
#include "platform/window.h"
#include "replay.h"

namespace fs = std::filesystem;

namespace {
// A header and frames, coded as a recording writes them.
std::string Encode(const DemoHeader& header, const std::vector<DemoFrame>& frames, bool end = true) {
  DemoChunkWriter writer;
  std::string out = EncodeDemoHeader(header, writer.state);
  for (const DemoFrame& f : frames) {
    AddDemoFrame(writer, f);
    if (writer.frames >= kDemoChunkFrames) out += TakeDemoChunk(writer);
  }
  out += TakeDemoChunk(writer);
  if (end) out += EncodeDemoEnd(int64_t(frames.size()));
  return out;
}

std::vector<DemoFrame> Decode(const std::string& bytes, const DemoReading& reading) {
  std::vector<DemoFrame> frames;
  DemoCursor cursor;
  StartDemoCursor(cursor, bytes, reading);
  DemoFrame f;
  while (NextDemoFrame(cursor, f)) frames.push_back(f);
  return frames;
}

bool Same(const DemoFrame& a, const DemoFrame& b) {
  return a.keys == b.keys && a.clock == b.clock && a.saves == b.saves;
}

// A player's run: 60 Hz with the jitter of a real clock, a few readings a
// frame that now and then cross a millisecond, keys changing every so often.
std::vector<DemoFrame> PlayerLikeFrames(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<DemoFrame> frames;
  int64_t t = 300;
  unsigned keys = 0;
  for (int i = 0; i < count; ++i) {
    DemoFrame f;
    t += 16 + int64_t(random() % 3 == 0) + (random() % 500 == 0 ? 40 : 0);
    const int readings = 3 + int(random() % 3 == 0);
    for (int r = 0; r < readings; ++r) f.clock.push_back(t + (r == readings - 1 && random() % 10 == 0));
    t = f.clock.back();
    if (random() % 25 == 0) keys = random() % 256;
    f.keys = keys;
    if (random() % 5000 == 0) f.saves.push_back(random() % 2 == 0);
    frames.push_back(f);
  }
  return frames;
}

DemoHeader SomeHeader() {
  DemoHeader h;
  h.game_version = "1.0.0";
  h.seed = 0x0123456789ABCDEFull;
  h.money_bytes = 4;
  h.money[0] = 0x32, h.money[1] = 0x0D, h.money[2] = 0x02, h.money[3] = 0x00;
  h.start_up.clock = {0, 5, 120, 120};
  return h;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Title, menu, C, and a few frames for the notice.
Replay SaveFromMenu() {
  Replay r;
  r.runs = {{30, {}}, {1, {kKeyZ}}, {5, {}}, {1, {kKeyC}}, {20, {}}};
  return r;
}
}  // namespace

// More frames after these, their clock going on from the last reading.
void Append(std::vector<DemoFrame>& frames, std::vector<DemoFrame> more, int64_t gap) {
  int64_t last = 0;
  for (const DemoFrame& f : frames)
    if (!f.clock.empty()) last = f.clock.back();
  int64_t first = -1;
  for (const DemoFrame& f : more)
    if (!f.clock.empty() && first < 0) first = f.clock.front();
  for (DemoFrame& f : more)
    for (int64_t& c : f.clock) c += last + gap - first;
  frames.insert(frames.end(), more.begin(), more.end());
}

TEST(DemoFile, FramesComeBackAsWritten) {
  // The odd ones among a player's frames: no readings at all, a long run
  // of equal frames (more than one repeat code holds), saves, every key at
  // once, a hold of minutes (a window minimised), many readings in a frame.
  std::vector<DemoFrame> frames = PlayerLikeFrames(100, 1);
  frames.insert(frames.end(), 3, DemoFrame{});
  DemoFrame held;
  held.keys = 0xFF;
  std::vector<DemoFrame> equal;
  for (int i = 0; i < 200; ++i) held.clock = {int64_t(i) * 17}, equal.push_back(held);
  Append(frames, equal, 17);
  DemoFrame saving;
  saving.clock = {0, 0};
  saving.saves = {true, false, true};
  Append(frames, {saving}, 16);
  DemoFrame busy;
  for (int i = 0; i < 40; ++i) busy.clock.push_back(i / 3);
  Append(frames, {busy}, 3 * 60 * 1000);
  Append(frames, {busy}, 16);
  Append(frames, PlayerLikeFrames(300, 5), 16);
  const std::string bytes = Encode(SomeHeader(), frames);
  DemoReading reading;
  std::string error;
  ASSERT_TRUE(ReadDemo(bytes, reading, error)) << error;
  EXPECT_EQ(reading.problem, "");
  EXPECT_EQ(reading.frames, int64_t(frames.size()));
  EXPECT_EQ(reading.header.seed, SomeHeader().seed);
  EXPECT_EQ(reading.header.money_bytes, 4);
  EXPECT_EQ(reading.header.money[0], 0x32);
  EXPECT_EQ(reading.header.game_version, "1.0.0");
  EXPECT_EQ(reading.header.start_up.clock, SomeHeader().start_up.clock);
  const auto back = Decode(bytes, reading);
  ASSERT_EQ(back.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) ASSERT_TRUE(Same(back[i], frames[i])) << "frame " << i;
}

TEST(DemoFile, SixteenMinutesOfPlayTakeUnder200KB) {
  const std::string bytes = Encode(SomeHeader(), PlayerLikeFrames(16 * 60 * 60, 2));
  EXPECT_LT(bytes.size(), 200u * 1024) << bytes.size();
}

TEST(DemoFile, NoMoneyFileAndAnEmptyOneDiffer) {
  for (int count : {-1, 0, 2}) {
    DemoHeader h = SomeHeader();
    h.money_bytes = count;
    DemoReading reading;
    std::string error;
    ASSERT_TRUE(ReadDemo(Encode(h, {}), reading, error)) << error;
    EXPECT_EQ(reading.header.money_bytes, count);
    EXPECT_EQ(reading.frames, 0);
  }
}

// Cut anywhere or with any byte changed, a file is refused or plays a
// whole prefix of its frames, and says so: never more, never silently.
TEST(DemoFile, CutOrChangedFilesPlayOnlyWhatIsWhole) {
  const auto frames = PlayerLikeFrames(200, 3);
  const std::string whole = Encode(SomeHeader(), frames);
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    DemoReading reading;
    std::string error;
    if (!ReadDemo(whole.substr(0, cut), reading, error)) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_FALSE(reading.problem.empty()) << "cut at " << cut;
    // Whole chunks: the last may be short, and only the end mark be cut.
    EXPECT_TRUE(reading.frames % kDemoChunkFrames == 0 || reading.frames == int64_t(frames.size())) << cut;
    const auto back = Decode(whole, reading);
    ASSERT_EQ(int64_t(back.size()), reading.frames);
  }
  for (size_t at = 0; at < whole.size(); ++at)
    for (unsigned char flip : {0x01, 0x80, 0xFF}) {
      std::string changed = whole;
      changed[at] = char(changed[at] ^ flip);
      DemoReading reading;
      std::string error;
      if (!ReadDemo(changed, reading, error)) continue;
      EXPECT_FALSE(reading.problem.empty()) << "byte " << at << " ^ " << int(flip);
      EXPECT_LE(reading.frames, int64_t(frames.size()));
      const auto back = Decode(changed, reading);
      ASSERT_EQ(int64_t(back.size()), reading.frames);
      for (size_t i = 0; i < back.size(); ++i) ASSERT_TRUE(Same(back[i], frames[i]));
    }
}

TEST(DemoFile, ForeignNewerAndOverlongFiles) {
  const std::string whole = Encode(SomeHeader(), PlayerLikeFrames(90, 4));
  struct Case {
    std::string bytes;
    bool plays;
    std::string says;
  };
  std::string newer = whole;
  newer[8] = 2;
  std::string tail = whole + "more";
  const Case cases[] = {
      {"", false, "not a demo"},
      {"VRMDEMO", false, "not a demo"},
      {"\x89PNG\r\n\x1a\n", false, "not a demo"},
      {newer, false, "newer game (demo format 2; this game plays format 1)"},
      {whole.substr(0, 12), false, "cut short"},
      {tail, true, "longer than it says (4 bytes after its end)"},
      {whole.substr(0, whole.size() - 7), true, "cut short"},
      {std::string(kDemoMaxFileBytes + 1, 'V'), false, "larger than any demo"},
  };
  for (const Case& c : cases) {
    DemoReading reading;
    std::string error;
    const bool plays = ReadDemo(c.bytes, reading, error);
    EXPECT_EQ(plays, c.plays) << c.says;
    EXPECT_NE((plays ? reading.problem : error).find(c.says), std::string::npos)
        << (plays ? reading.problem : error);
  }
}

// A chunk whose checksum is right but whose keys are no game keys: the
// frames before it play.
TEST(DemoFile, KeysOutOfRangeEndTheGoodPart) {
  DemoHeader h = SomeHeader();
  DemoChunkWriter writer;
  std::string bytes = EncodeDemoHeader(h, writer.state);
  DemoFrame f;
  f.clock = {200};
  AddDemoFrame(writer, f);
  bytes += TakeDemoChunk(writer);
  // A full frame: flags "keys", one reading of step 17, keys 0x100.
  const std::string payload = "\x80\x01\x01\x11\x80\x02";
  std::string chunk = "F\x01" + std::string(1, char(payload.size())) + payload;
  DemoChunkWriter scratch;
  // The checksum as a writer makes it: over the chunk's own bytes.
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : chunk) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  c ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) chunk += char((c >> (8 * i)) & 0xFF);
  bytes += chunk + EncodeDemoEnd(2);
  DemoReading reading;
  std::string error;
  ASSERT_TRUE(ReadDemo(bytes, reading, error)) << error;
  EXPECT_EQ(reading.frames, 1);
  EXPECT_EQ(reading.problem, "is damaged (keys out of range)");
}

class DemoRunTest : public GameTest {};

// A recording cut where a killed game left it plays to its last whole
// chunk; a timed run of the whole ends on the same frame and picture.
TEST_F(DemoRunTest, CutRecordingsPlayToTheirLastSecond) {
  Replay run = SaveFromMenu();
  run.runs.push_back({200, {kKeyDown}});
  const auto whole = RecordReplayAsDemo(run, "whole.demo");
  const std::string bytes = ReadAll("whole.demo");
  const auto played = PlayDemoFile("whole.demo");
  EXPECT_EQ(played.at("frames"), whole.at("frames"));
  EXPECT_EQ(played.at("screen"), whole.at("screen"));
  const auto timed = PlayDemoFile("whole.demo", true);
  EXPECT_EQ(timed.at("frames"), whole.at("frames"));
  EXPECT_EQ(timed.at("screen"), whole.at("screen"));
  for (size_t cut : {bytes.size() - 1, bytes.size() / 2, size_t(60)}) {
    WriteAll("cut.demo", bytes.substr(0, cut));
    const auto state = PlayDemoFile("cut.demo");
    if (state.count("error")) continue;  // the header itself was cut
    const int frames = std::stoi(state.at("frames"));
    EXPECT_TRUE(frames % kDemoChunkFrames == 0 || frames == std::stoi(whole.at("frames"))) << cut;
  }
}

// A legal demo with the longest clock step (49 days, a machine asleep) is
// watched with no still picture longer than a second, while the game's
// clock reads every reading as recorded.
TEST_F(DemoRunTest, WatchingWaitsNoLongerThanASecondAFrame) {
  std::vector<DemoFrame> frames(4);
  const int64_t asleep = int64_t(1) << 32;
  const int64_t clock[4] = {16, 32, 32 + asleep, 48 + asleep};
  for (int i = 0; i < 4; ++i) frames[size_t(i)].clock = {clock[i], clock[i]};
  DemoHeader h = SomeHeader();
  h.start_up.clock = {0};
  WriteAll("asleep.demo", Encode(h, frames));
  std::string error;
  ASSERT_TRUE(PlayDemo("asleep.demo", false, true, error)) << error;
  ASSERT_EQ(StartPlatform(), 0);
  EXPECT_EQ(NowMs(), 0);
  for (int i = 0; i < 4; ++i) {
    const int64_t before = HeadlessElapsedMs();
    ASSERT_EQ(PumpMessages(), 0) << "frame " << i;
    EXPECT_LE(HeadlessElapsedMs() - before, 1000) << "frame " << i;
    EXPECT_EQ(int64_t(NowMs()), clock[i]) << "frame " << i;
    EXPECT_EQ(int64_t(NowMs()), clock[i]) << "frame " << i;
    PresentFrame();
  }
  EXPECT_NE(PumpMessages(), 0);
  StopPlatform();
}

#ifndef _WIN32  // links and pipes as a POSIX system has them
// The menu's save failed in the recording (the money file's name is taken
// by a folder): watched where nothing is in the way, it fails again, and
// no file is made.
TEST_F(DemoRunTest, ASaveShowsAsItWentAndWritesNothing) {
  // Links in a loop: no money file to read, and none that can be saved.
  fs::create_symlink("Money.dat", "Money.dat");
  std::string error;
  ASSERT_TRUE(RecordDemo("failed.demo", error)) << error;
  ASSERT_TRUE(StartRecording("Money.dat", error)) << error;
  StartGame();
  for (const auto& [n, keys] : SaveFromMenu().runs) {
    HeadlessSetKeys(keys);
    for (int i = 0; i < n; ++i) RunFrame();
  }
  const auto failed = EndState(0);
  RestartGame();
  fs::remove("Money.dat");
  const auto saved = RecordReplayAsDemo(SaveFromMenu(), "saved.demo");
  ASSERT_NE(failed.at("screen"), saved.at("screen"));
  ASSERT_EQ(saved.at("money_file"), "32 0D 02 00");
  fs::remove("Money.dat");
  for (const auto* demo : {"failed.demo", "saved.demo"}) {
    const auto played = PlayDemoFile(demo);
    EXPECT_EQ(played.at("screen"), (demo[0] == 'f' ? failed : saved).at("screen")) << demo;
    EXPECT_EQ(played.at("money_file"), "none") << demo;
    EXPECT_FALSE(fs::exists("Money.dat"));
  }
  // A money file in the folder is neither read nor touched.
  WriteMoneyFile({1, 2, 3, 4});
  PlayDemoFile("saved.demo");
  EXPECT_EQ(ReadMoneyFile(), (std::vector<unsigned char>{1, 2, 3, 4}));
}

TEST_F(DemoRunTest, OnlyPlainFilesPlay) {
  fs::create_directory("folder.demo");
  ASSERT_EQ(mkfifo("pipe.demo", 0600), 0);
  for (const char* path : {"missing.demo", "folder.demo", "pipe.demo"})
    EXPECT_NE(PlayDemoFile(path).count("error"), 0u) << path;
  WriteAll("text.demo", "step 16667\n30\n1 Z\n");
  EXPECT_NE(PlayDemoFile("text.demo").at("error").find("not a demo"), std::string::npos);
}
#endif
