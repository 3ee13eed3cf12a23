// Where the game finds its pictures and sounds, and where a player's money
// file goes when the game is started outside a game folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "game_fixture.h"
#include "platform/draw.h"
#include "platform/folders.h"
#include "save/money_file.h"

namespace fs = std::filesystem;

namespace {
// A scratch folder made the working folder, with XDG_DATA_HOME and HOME
// set for the test; everything put back afterwards.
class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = fs::current_path();
    repo_ = old_cwd_;
    for (const char* name : {"XDG_DATA_HOME", "HOME"})
      if (const char* v = std::getenv(name)) saved_env_.emplace_back(name, v);
    root_ = fs::temp_directory_path() /
            ("vermina-folders-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "cwd");
    fs::current_path(root_ / "cwd");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (root_ / "home").c_str(), 1);
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    for (auto& [name, value] : saved_env_) setenv(name.c_str(), value.c_str(), 1);
    std::error_code ec;
    fs::remove_all(root_, ec);
    if (!made_install_.empty()) fs::remove_all(made_install_, ec);
  }
  fs::path old_cwd_, repo_, root_, made_install_;
  std::vector<std::pair<std::string, std::string>> saved_env_;
};
}  // namespace

TEST_F(FolderTest, GameFoldersAreKeptOthersGiveWayToTheDataFolder) {
  struct Case {
    const char* what;
    const char* holds;          // made in the working folder first
    const char* xdg_data_home;  // nullptr: unset; "rel": a relative value
    bool home;
    const char* lands;          // under root_, or "cwd"
  } cases[] = {
      {"empty folder, no XDG_DATA_HOME", nullptr, nullptr, true, "home/.local/share/vermina-saga"},
      {"empty folder, XDG_DATA_HOME", nullptr, "xdg", true, "xdg/vermina-saga"},
      {"relative XDG_DATA_HOME is ignored", nullptr, "rel", true, "home/.local/share/vermina-saga"},
      {"a saved game here", "Money.dat", "xdg", true, "cwd"},
      {"a game folder", "gazou/ music/", "xdg", true, "cwd"},
      {"a home with a music folder of its own", "music/", "xdg", true, "xdg/vermina-saga"},
      {"only pictures", "gazou/", "xdg", true, "xdg/vermina-saga"},
      {"a dangling Money.dat link", "Money.dat@", "xdg", true, "cwd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ / "cwd");
    fs::remove_all(root_ / "home");
    fs::remove_all(root_ / "xdg");
    fs::create_directories(root_ / "cwd");
    fs::current_path(root_ / "cwd");
    std::istringstream holds(c.holds ? c.holds : "");
    for (std::string h; holds >> h;) {
      if (h.back() == '/') fs::create_directory(h.substr(0, h.size() - 1));
      else if (h.back() == '@') fs::create_symlink(root_ / "nowhere", h.substr(0, h.size() - 1));
      else std::ofstream(h) << "abcd";
    }
    if (!c.xdg_data_home) unsetenv("XDG_DATA_HOME");
    else if (std::string(c.xdg_data_home) == "rel") setenv("XDG_DATA_HOME", "xdg", 1);
    else setenv("XDG_DATA_HOME", (root_ / c.xdg_data_home).c_str(), 1);
    std::string why;
    EXPECT_TRUE(SettleWorkingFolder(why)) << why;
    const fs::path want = root_ / c.lands;
    EXPECT_EQ(fs::current_path(), fs::canonical(want));
    if (std::string(c.lands) != "cwd") {
      struct stat st;
      ASSERT_EQ(stat(want.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
  }
}

TEST_F(FolderTest, AnUnusableDataFolderLeavesTheGameWhereItIs) {
  std::ofstream(root_ / "file") << "x";
  struct Case {
    const char* what;
    std::optional<std::string> xdg, home;
  } cases[] = {
      {"a file in the way", (root_ / "file").string(), (root_ / "home").string()},
      {"no usable variable", std::nullopt, std::nullopt},
      {"only relative values", "xdg", "home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg->c_str(), 1); else unsetenv("XDG_DATA_HOME");
    if (c.home) setenv("HOME", c.home->c_str(), 1); else unsetenv("HOME");
    std::string why;
    EXPECT_FALSE(SettleWorkingFolder(why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(fs::current_path(), fs::canonical(root_ / "cwd"));
  }
}

TEST_F(FolderTest, PicturesComeFromTheWorkingFolderFirstThenTheInstalledOne) {
  // Nothing here and nothing installed: the working folder is asked (and
  // the load fails).
  const std::string installed = InstalledDataFolder();
  ASSERT_FALSE(installed.empty());
  ASSERT_FALSE(fs::exists(installed)) << "left over from an earlier run: " << installed;
  EXPECT_EQ(AssetFolder(), "");
  HeadlessReset();
  StartPlatform();
  EXPECT_EQ(LoadSprite("gazou\\kusa1.png", 0), -1);

  // Installed beside the binary: found from any folder.
  // The install layout's folders above the data (.../share/games), made
  // here and removed afterwards from .../share down.
  fs::path share = fs::path(installed).parent_path();
  while (share.has_relative_path() && share.filename() != "share") share = share.parent_path();
  ASSERT_EQ(share.filename(), "share");
  made_install_ = share;
  fs::create_directories(installed);
  for (const char* dir : {"gazou", "music"}) fs::create_directory_symlink(repo_ / dir, fs::path(installed) / dir);
  EXPECT_EQ(AssetFolder(), installed);
  EXPECT_GE(LoadSprite("gazou\\kusa1.png", 0), 0);

  // A music folder alone (a player's own) does not hide the installed files.
  fs::create_directory("music");
  EXPECT_EQ(AssetFolder(), installed);
  // A game folder of its own wins, even when its picture is missing.
  fs::create_directory("gazou");
  EXPECT_EQ(AssetFolder(), "");
  EXPECT_EQ(LoadSprite("gazou\\kusa1.png", 0), -1);
  StopPlatform();
}

// Started outside a game folder, a save lands in the data folder.
TEST_F(FolderTest, MoneyFromADesktopStartIsSavedInTheDataFolder) {
  setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
  std::string why;
  ASSERT_TRUE(SettleWorkingFolder(why));
  SetStartValues();
  money = 4321;
  ASSERT_TRUE(SaveMoney());
  std::ifstream in(root_ / "xdg/vermina-saga/Money.dat", std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes, (std::vector<char>{char(0xE1), 0x10, 0, 0}));
  EXPECT_FALSE(fs::exists(root_ / "cwd/Money.dat"));
}
