// Where a recording may go: a new file, an empty one or an older demo, by
// any name. The money file is never written into, whatever name leads to
// it (links, hard links, chains of them, relative or absolute), and a file
// that holds anything else is refused and left as it is.
#ifndef _WIN32  // links as a POSIX system has them
#include <fstream>
#include <functional>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

#include "game_fixture.h"
#include "platform/demo.h"

namespace fs = std::filesystem;

namespace {
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

bool IsDemo(const std::string& bytes) { return bytes.rfind("VRMDEMO\n", 0) == 0; }

const std::string kMoney = "\x32\x0D\x02\x00";

struct RecordCase {
  const char* name;
  // Makes the files; gives the path to record into.
  std::function<std::string()> make;
  // Where the demo is looked for afterwards ("" when it must be refused).
  const char* recorded_into;
  // Part of the line a refusal prints.
  const char* says = "";
};

std::string MoneyFile(const std::string& bytes) {
  WriteAll("Money.dat", bytes);
  return bytes;
}

const RecordCase kCases[] = {
    {"a new file", [] { return std::string("run.demo"); }, "run.demo"},
    {"an empty file", [] { return WriteAll("run.demo", ""), std::string("run.demo"); }, "run.demo"},
    {"an older demo",
     [] { return WriteAll("run.demo", "VRMDEMO\nand the rest"), std::string("run.demo"); }, "run.demo"},
    {"a link to a demo in another folder",
     [] {
       fs::create_directory("demos");
       WriteAll("demos/old.demo", "");
       fs::create_symlink("demos/old.demo", "run.demo");
       return std::string("run.demo");
     },
     "demos/old.demo"},
    {"a link to a new file", [] { return fs::create_symlink("new.demo", "run.demo"), std::string("run.demo"); },
     "new.demo"},
    {"a file that is no demo", [] { return WriteAll("notes.txt", "my notes"), std::string("notes.txt"); }, "",
     "notes.txt holds something other than a demo"},
    {"a few bytes that are no demo", [] { return WriteAll("run.demo", "VRM"), std::string("run.demo"); }, "",
     "run.demo holds something other than a demo"},
    {"a folder", [] { return fs::create_directory("run.demo"), std::string("run.demo"); }, "",
     "run.demo is not a plain file"},
    // The money file by other names. An empty money file looks like a file
    // a recording may fill: only the files themselves tell it apart.
    {"a symbolic link to the money file",
     [] { return fs::create_symlink("Money.dat", "run.demo"), std::string("run.demo"); }, "",
     "run.demo is the money file under another name"},
    {"a hard link to the money file",
     [] { return fs::create_hard_link("Money.dat", "run.demo"), std::string("run.demo"); }, "",
     "run.demo is the money file under another name"},
    {"a chain of links",
     [] {
       fs::create_symlink("Money.dat", "b.demo");
       fs::create_symlink("b.demo", "a.demo");
       return std::string("a.demo");
     },
     "", "a.demo is the money file under another name"},
    {"an absolute link, named absolutely",
     [] {
       fs::create_symlink(fs::absolute("Money.dat"), "run.demo");
       return fs::absolute("run.demo").string();
     },
     "", "run.demo is the money file under another name"},
    {"a link from a folder below",
     [] {
       fs::create_directory("sub");
       fs::create_symlink("../Money.dat", "sub/run.demo");
       return std::string("sub/run.demo");
     },
     "", "sub/run.demo is the money file under another name"},
    {"the money file itself, spelled otherwise", [] { return std::string("sub/../Money.dat"); }, "",
     "sub/../Money.dat is the money file under another name"},
    {"the money file as a link to the demo",
     [] {
       fs::remove("Money.dat");
       WriteAll("run.demo", "");
       fs::create_symlink("run.demo", "Money.dat");
       return std::string("run.demo");
     },
     "", "run.demo is the money file under another name"},
};

class RecordIntoTest : public GameTest, public ::testing::WithParamInterface<std::tuple<RecordCase, bool>> {};

// Each spelling with a money file of 134450 yen and with an empty one: the
// money file comes out exactly as it went in.
TEST_P(RecordIntoTest, OnlyFilesSafeToWriteAreRecordedInto) {
  const auto& [c, empty_money] = GetParam();
  fs::create_directory("sub");
  const std::string money = MoneyFile(empty_money ? "" : kMoney);
  const std::string path = c.make();
  const bool money_is_link = fs::is_symlink("Money.dat");
  const std::string other = fs::is_regular_file(path) && !fs::equivalent(path, "Money.dat") ? ReadAll(path) : "";
  std::string error;
  const bool recorded = RecordDemo(path.c_str(), error) && StartRecording("Money.dat", error);
  if (recorded) {
    Frames(70);
    ShutDown();
    started_ = false;
  }
  EXPECT_EQ(recorded, *c.recorded_into != '\0') << c.name << ": " << error;
  if (recorded) {
    EXPECT_TRUE(IsDemo(ReadAll(c.recorded_into))) << c.name;
  } else {
    // A money file with yen in it is refused for what it holds, before
    // anything asks whose it is.
    const bool held = !empty_money && error.find("holds something other than a demo") != std::string::npos;
    EXPECT_TRUE(error.find(c.says) != std::string::npos || held) << c.name << ": " << error;
    if (!other.empty()) {
      EXPECT_EQ(ReadAll(path), other) << c.name;
    }
  }
  if (!money_is_link) {
    EXPECT_EQ(ReadAll("Money.dat"), money) << c.name;
  }
  EXPECT_TRUE(fs::exists("Money.dat")) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Spellings, RecordIntoTest, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()));

class RecordMoneyTest : public GameTest {};

// A link to a money file not made yet: refused, and no money file is left.
TEST_F(RecordMoneyTest, ALinkToAMissingMoneyFileMakesNone) {
  fs::create_symlink("Money.dat", "run.demo");
  std::string error;
  EXPECT_FALSE(RecordDemo("run.demo", error) && StartRecording("Money.dat", error));
  EXPECT_NE(error.find("is the money file under another name"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists("Money.dat"));
}

// The file opened is the file written: a link to the money file put in the
// demo's place after it was opened leads the recording nowhere near the
// money.
TEST_F(RecordMoneyTest, ALinkSwappedInAfterTheOpenIsNotFollowed) {
  WriteMoneyFile({0x32, 0x0D, 0x02, 0x00});
  WriteAll("run.demo", "");
  std::string error;
  ASSERT_TRUE(RecordDemo("run.demo", error)) << error;
  fs::create_symlink("Money.dat", "swap.demo");
  fs::rename("swap.demo", "run.demo");
  ASSERT_TRUE(StartRecording("Money.dat", error)) << error;
  Frames(70);
  EXPECT_EQ(ReadMoneyFile(), (std::vector<unsigned char>{0x32, 0x0D, 0x02, 0x00}));
  ShutDown();
  started_ = false;
  EXPECT_EQ(ReadMoneyFile(), (std::vector<unsigned char>{0x32, 0x0D, 0x02, 0x00}));
}

// Two copies (on two screens) never record into one file at once.
TEST_F(RecordMoneyTest, OneRecordingIntoAFileAtATime) {
  std::string error;
  ASSERT_TRUE(RecordDemo("run.demo", error)) << error;
  const pid_t child = fork();
  if (child == 0) {
    // The parent's file let go of here (it stays open there), then asked for again.
    ShutDown();
    std::string again;
    _exit(RecordDemo("run.demo", again) ? 1 : 0);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second recording was let in";
  ShutDown();
  const pid_t after = fork();
  if (after == 0) {
    std::string again;
    _exit(RecordDemo("run.demo", again) ? 0 : 1);
  }
  ASSERT_EQ(waitpid(after, &status, 0), after);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the file stayed taken";
}

// A file opened for a recording that is refused, or never starts, is left
// as it was.
TEST_F(RecordMoneyTest, ARecordingThatNeverStartsLeavesTheFileAlone) {
  WriteAll("run.demo", "VRMDEMO\nan older run");
  std::string error;
  ASSERT_TRUE(RecordDemo("run.demo", error)) << error;
  ShutDown();  // StopPlatform without a start: the game refused to start
  EXPECT_EQ(ReadAll("run.demo"), "VRMDEMO\nan older run");
  std::string again;
  EXPECT_TRUE(RecordDemo("run.demo", again)) << again;
  EXPECT_TRUE(StartRecording("Money.dat", again)) << again;
  ShutDown();
  EXPECT_TRUE(IsDemo(ReadAll("run.demo")));
}
}  // namespace
#endif
