// What a game says of a demo it cannot play, or plays only in part: one
// plain sentence naming the file, for every way a file can go wrong.
#include <cctype>
#include <fstream>
#include <iterator>

#include "game_fixture.h"
#include "platform/core/demo/file.h"

namespace fs = std::filesystem;

namespace {
// One row of the table. bytes may be "missing", so that no file is written, or "corpus:NAME", so
// that the file is read from the fuzz corpus. plays picks whether line is compared with the error
// entry or with the first stderr line.
struct Said {
  const char* name;
  std::string bytes;  // the file's bytes; none written when "missing"
  std::string line;   // the refusal, or the stderr line of a file played in part
  bool plays;
};

// The offsets kSeedAt and kMoneyAt below point into the bytes this header encodes to, so the cases
// that change or cut bytes depend on it.
DemoHeader AHeader() {
  DemoHeader h;
  h.game_version = "1.0.0";
  h.seed = 7;
  h.start_up.clock = {0, 5};
  return h;
}

// A header and three frames in one chunk, without an end mark.
std::string ThreeFrames() {
  DemoChunkWriter writer;
  // The header is encoded with the writer's own state, so the frames added after it are coded on
  // from that state.
  std::string bytes = EncodeDemoHeader(AHeader(), writer.state);
  for (int64_t t : {20, 40, 60}) {
    DemoFrame f;
    f.clock = {t};
    AddDemoFrame(writer, f);
  }
  // Nothing is taken from the writer between the three frames, so the one chunk holds all of them
  // and no end mark follows.
  return bytes + TakeDemoChunk(writer);
}

std::string HeaderOnly() {
  DemoCodeState state;
  return EncodeDemoHeader(AHeader(), state);
}

// bytes is taken by value, so each case changes its own copy; at must lie inside the string.
std::string Changed(std::string bytes, size_t at, char to) {
  bytes[at] = to;
  return bytes;
}

// A file of the fuzz corpus, named "corpus:NAME" in the table.
constexpr char kCorpus[] = "corpus:";
// A file that cannot be opened reads as an empty string, which the test's check on empty bytes
// reports.
std::string CorpusFile(const fs::path& root, const std::string& name) {
  std::ifstream in(root / "tests/fuzz/corpus/demo" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DemoMessagesTest : public GameTest, public ::testing::WithParamInterface<Said> {};

TEST_P(DemoMessagesTest, SaysWhatIsWrongInOneSentenceNamingTheFile) {
  const Said& c = GetParam();
  // rfind at position 0 tests for the prefix. sizeof kCorpus - 1 is 7, the prefix without its
  // closing zero, so "corpus:start_up_repeat.demo" reads "start_up_repeat.demo".
  const bool corpus = c.bytes.rfind(kCorpus, 0) == 0;
  const std::string bytes = corpus ? CorpusFile(old_folder_, c.bytes.substr(sizeof kCorpus - 1)) : c.bytes;
  ASSERT_FALSE(bytes.empty()) << c.name;
  // For "missing" no file is written, so PlayDemoFile finds no x.demo.
  if (bytes != "missing") std::ofstream("x.demo", std::ios::binary) << bytes;
  ::testing::internal::CaptureStderr();
  const auto state = PlayDemoFile("x.demo");
  const std::string err = ::testing::internal::GetCapturedStderr();
  // A refused demo must give exactly one "error" entry, equal to the expected line; stderr is not
  // checked then.
  if (!c.plays) {
    ASSERT_EQ(state.count("error"), 1u) << c.name;
    EXPECT_EQ(state.at("error"), c.line) << c.name;
    return;
  }
  ASSERT_EQ(state.count("error"), 0u) << c.name << ": " << state.at("error");
  // Only the first stderr line is compared, prefixed with the game's name and ": ".
  EXPECT_EQ(err.substr(0, err.find('\n')), "ヴェルミナサーガ: " + c.line) << c.name;
}

// These give 16 and 24. Changing byte 24 to 7 is reported as a money file of 7 bytes, and changing
// byte 16 is reported as a wrong checksum.
const size_t kSeedAt = 8 + 2 + 6;
const size_t kMoneyAt = kSeedAt + 8;

// The refused files come first, then the ones played in part. A header with no chunk still plays,
// with 0 frames.
INSTANTIATE_TEST_SUITE_P(
    Files, DemoMessagesTest,
    ::testing::Values(
        Said{"missing", "missing", "the demo x.demo does not exist", false},
        Said{"text", "step 16667\n30\n", "the demo x.demo is not a demo of this game, so it cannot be played", false},
        Said{"newer", Changed(ThreeFrames(), 8, 2),
             "the demo x.demo was made by a newer game (demo format 2; this game plays format 1), so it cannot "
             "be played",
             false},
        Said{"format 0", Changed(ThreeFrames(), 8, 0),
             "the demo x.demo has a damaged header (format 0), so it cannot be played", false},
        Said{"cut in its version", ThreeFrames().substr(0, 12),
             "the demo x.demo is cut short in its header, so it cannot be played", false},
        Said{"cut in its seed", ThreeFrames().substr(0, kSeedAt + 3),
             "the demo x.demo is cut short in its header, so it cannot be played", false},
        Said{"seven money bytes", Changed(ThreeFrames(), kMoneyAt, 7),
             "the demo x.demo has a damaged header (a money file of 7 bytes), so it cannot be played", false},
        Said{"wrong header checksum", Changed(ThreeFrames(), kSeedAt, 1),
             "the demo x.demo has a damaged header (its checksum is wrong), so it cannot be played", false},
        Said{"start-up of two frames", "corpus:start_up_repeat.demo",
             "the demo x.demo has a damaged header (its start-up is not one frame), so it cannot be played", false},
        Said{"no chunk", HeaderOnly(),
             "the demo x.demo is cut short (the recording did not end); it plays its first 0 frames", true},
        Said{"no end", ThreeFrames(),
             "the demo x.demo is cut short (the recording did not end); it plays its first 3 frames", true},
        Said{"an end that miscounts", ThreeFrames() + EncodeDemoEnd(5),
             "the demo x.demo says it holds 5 frames, but its chunks hold 3; it plays its first 3 frames", true},
        Said{"a damaged end", ThreeFrames() + Changed(EncodeDemoEnd(3), 1, 4),
             "the demo x.demo has a damaged end mark; it plays its first 3 frames", true},
        Said{"bytes after the end", ThreeFrames() + EncodeDemoEnd(3) + "more",
             "the demo x.demo is longer than it says (4 bytes after its end); it plays its first 3 frames", true},
        Said{"an unknown chunk", ThreeFrames() + "Q",
             "the demo x.demo is damaged (an unknown chunk); it plays its first 3 frames", true}),
    [](const ::testing::TestParamInfo<Said>& info) {
      // Test names take only letters, digits and '_', so "start-up of two frames" becomes
      // "start_up_of_two_frames"; the cast keeps isalnum off negative chars.
      std::string name;
      for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// A folder is refused with a line of its own, without the "so it cannot be played" ending.
TEST_F(GameTest, AFolderIsNoDemo) {
  fs::create_directory("x.demo");
  EXPECT_EQ(PlayDemoFile("x.demo").at("error"), "the demo x.demo is not a plain file");
}
}  // namespace
