/*
 * Tests the player settings file: where its path is built from XDG_CONFIG_HOME or HOME, and how
 * writing and reading round-trip. Text with comments, CRLF endings, repeated keys or unknown keys
 * must still read. A damaged, out-of-range or non-regular file must give the defaults and exactly
 * one stderr line. The fixture points XDG_CONFIG_HOME into the test folder and takes the path once
 * in SetUp. Read captures stderr, so each case can count complaints. Links are followed when they
 * lead to a plain file; a link to nothing counts as a missing file.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings.h"
#include "platform_fixture.h"

namespace fs = std::filesystem;

namespace {
// PlayerSettings is compared field by field over its five fields.
bool Same(const PlayerSettings& a, const PlayerSettings& b) {
  return a.language == b.language && a.music == b.music && a.effects == b.effects &&
         a.full_screen == b.full_screen && a.scale == b.scale;
}

// Counts newline characters only, so a complaint with no final newline would count as 0.
int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}
}  // namespace

class SettingsFileTest : public PlatformTest {
 protected:
  // Keeps both variables so TearDown can restore them. SettingsFilePath(true) is the only call
  // before the first test's stat, so the private config folder must come from it.
  void SetUp() override {
    PlatformTest::SetUp();
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"})
      if (const char* value = std::getenv(name)) saved_env_.emplace_back(name, value);
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    path_ = SettingsFilePath(true);
  }
  void TearDown() override {
    // Both are unset first, so a variable that was absent before the test stays absent.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    for (auto& [name, value] : saved_env_) setenv(name.c_str(), value.c_str(), 1);
    PlatformTest::TearDown();
  }
  // Binary mode keeps \r\n and NUL bytes in the file exactly as given.
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  // The settings read, and how many lines the reading wrote to stderr.
  PlayerSettings Read(int& complaints) {
    testing::internal::CaptureStderr();
    const PlayerSettings s = ReadSettingsFile(path_);
    complaints = Lines(testing::internal::GetCapturedStderr());
    return s;
  }

  std::vector<std::pair<std::string, std::string>> saved_env_;
  std::string path_;
};

TEST_F(SettingsFileTest, LivesInTheConfigFolderMadePrivateToThePlayer) {
  EXPECT_EQ(path_, (folder_ / "config" / "vermina-saga" / "settings").string());
  struct stat st;
  ASSERT_EQ(stat((folder_ / "config" / "vermina-saga").c_str(), &st), 0);
  // Only the permission bits are compared: the folder must be open to its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A relative XDG_CONFIG_HOME is ignored for HOME's .config; with neither, none.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  setenv("HOME", (folder_ / "home").c_str(), 1);
  // The relative XDG_CONFIG_HOME is passed over, and HOME/.config is used instead.
  EXPECT_EQ(SettingsFilePath(false), (folder_ / "home" / ".config" / "vermina-saga" / "settings").string());
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  EXPECT_EQ(SettingsFilePath(false), "");
  // With no path, saving fails rather than writing anywhere.
  EXPECT_FALSE(WriteSettingsFile("", PlayerSettings{}));
}

TEST_F(SettingsFileTest, WhatIsWrittenIsReadBackAndAMissingFileIsTheDefaults) {
  int complaints = -1;
  // No file yet gives the defaults with no complaint.
  EXPECT_TRUE(Same(Read(complaints), PlayerSettings{}));
  EXPECT_EQ(complaints, 0);
  const PlayerSettings cases[] = {
      {"en", 80, 100, false, 1}, {"ja", 0, 0, true, 16}, {"", 100, 30, true, 2}, {"pseudo", 10, 90, false, 3}};
  for (const PlayerSettings& s : cases) {
    ASSERT_TRUE(WriteSettingsFile(path_, s));
    EXPECT_TRUE(Same(Read(complaints), s)) << SettingsText(s);
    EXPECT_EQ(complaints, 0);
  }
  // Only the settings file is left in the folder: no fresh file beside it.
  int files = 0;
  // Counting the folder's entries shows that saving leaves no extra file beside the settings.
  for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path())) files += entry.exists();
  EXPECT_EQ(files, 1);
}

TEST_F(SettingsFileTest, TextThatAPlayerOrALaterGameWroteIsRead) {
  struct Case {
    const char* text;
    PlayerSettings s;
  } cases[] = {
      {"", {}},
      {"# mine\n\nmusic=40\r\nlanguage=en\r\n", {"en", 40, 100, false, 1}},
      {"scale=2\nscale=3", {"", 100, 100, false, 3}},  // the last one holds; no final newline
      {"shader=crt\nfullscreen=1\n", {"", 100, 100, true, 1}},  // a later game's key is passed over
      {"language=\n", {}},
  };
  int complaints = -1;
  for (const Case& c : cases) {
    Write(c.text);
    EXPECT_TRUE(Same(Read(complaints), c.s)) << c.text;
    EXPECT_EQ(complaints, 0) << c.text;
  }
}

// A fifo outside the config folder serves as the target of the link-to-pipe case. Reading must
// return without waiting for a writer on the pipe.
TEST_F(SettingsFileTest, DamagedForeignOrOddFilesGiveTheDefaultsAndOneLine) {
  const fs::path elsewhere = folder_ / "elsewhere";
  fs::create_directories(elsewhere);
  std::ofstream(elsewhere / "plain") << "music=20\n";
  ASSERT_EQ(mkfifo((elsewhere / "fifo").c_str(), 0600), 0);
  enum Odd { kText, kPipe, kLinkToPipe, kFolder };
  struct Case {
    const char* what;
    std::string text;  // the file's text, for kText
    Odd odd;
  } cases[] = {
      {"a line that is no setting", "music=50\nloud\n", kText},
      {"a volume over 100", "music=150\n", kText},
      {"a negative volume", "effects=-1\n", kText},
      {"a scale of 0", "scale=0\n", kText},
      {"a scale too large", "scale=17\n", kText},
      {"full screen neither 0 nor 1", "fullscreen=yes\n", kText},
      {"a language that is no code", "language=../../etc\n", kText},
      {"a key with no name", "=1\n", kText},
      {"a NUL in a line", std::string("music=5\0\n", 9), kText},
      {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), kText},
      {"too large", "# " + std::string(5000, 'x') + "\n", kText},
      {"a pipe", "", kPipe},
      {"a link to a pipe", "", kLinkToPipe},
      {"a folder", "", kFolder},
  };
  for (const Case& c : cases) {
    // Clears what the last case left, including a folder or a pipe.
    fs::remove_all(path_);
    if (c.odd == kFolder)
      fs::create_directory(path_);
    else if (c.odd == kPipe)
      ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    else if (c.odd == kLinkToPipe)
      fs::create_symlink(elsewhere / "fifo", path_);
    else
      Write(c.text);
    int complaints = -1;
    EXPECT_TRUE(Same(Read(complaints), PlayerSettings{})) << c.what;
    EXPECT_EQ(complaints, 1) << c.what;
  }
  // Saving over anything but a plain file is refused, and leaves it.
  EXPECT_FALSE(WriteSettingsFile(path_, PlayerSettings{}));
  EXPECT_TRUE(fs::is_directory(path_));
  // A link to a plain file (a player's kept dotfiles) is read, and saved
  // through: the link stays.
  fs::remove_all(path_);
  fs::create_symlink(elsewhere / "plain", path_);
  int complaints = -1;
  EXPECT_EQ(Read(complaints).music, 20);
  EXPECT_EQ(complaints, 0);
  // Saving through the link must keep path_ a link and change the target's contents, as the later
  // read of 60 shows.
  ASSERT_TRUE(WriteSettingsFile(path_, {"en", 60, 100, false, 1}));
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(Read(complaints).music, 60);
  // A link to nothing is no file yet.
  fs::remove(path_);
  // A dangling link reads as a missing file: defaults and no complaint.
  fs::create_symlink(elsewhere / "none", path_);
  EXPECT_TRUE(Same(Read(complaints), PlayerSettings{}));
  EXPECT_EQ(complaints, 0);
}
