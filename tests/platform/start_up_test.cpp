// What start-up tells a player who has no terminal, and a close asked for
// while start-up is still loading.
#include <sstream>

#include "platform/core/language/system_language.h"
#include "platform/draw.h"
#include "platform/language.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "platform_fixture.h"

namespace fs = std::filesystem;

using StartUpTest = PlatformTest;

namespace {
// A folder's name as the system spells it (a backslash on Windows).
std::string InFolder(const std::string& folder, const char* name) { return (fs::path(folder) / name).string(); }
}  // namespace

TEST_F(StartUpTest, NoAssetFolderIsShownOnceNamingWhereItWasLookedFor) {
  // The repository's own folder holds both asset folders: nothing to show.
  EXPECT_TRUE(HeadlessProblemsShown().empty());

  const fs::path old = fs::current_path();
  fs::current_path(folder_);
  StopPlatform();
  HeadlessReset();
  ASSERT_EQ(StartPlatform(), 0);
  const std::string here = fs::current_path().lexically_normal().string();
  fs::current_path(old);
  ASSERT_EQ(HeadlessProblemsShown().size(), 1u);
  const std::string& text = HeadlessProblemsShown()[0];
  EXPECT_NE(text.find(InFolder(here, "gazou")), std::string::npos) << text;
  EXPECT_NE(text.find(InFolder(here, "music")), std::string::npos) << text;
  EXPECT_EQ(text.find("font"), std::string::npos) << text;
  // Shown at start only, not again at every frame.
  PumpMessages();
  PumpMessages();
  EXPECT_EQ(HeadlessProblemsShown().size(), 1u);
}

TEST_F(StartUpTest, AFolderMissingAloneIsShownAlone) {
  // Sounds without pictures, then pictures without sounds.
  const fs::path old = fs::current_path();
  fs::current_path(folder_);
  const std::string here = fs::current_path().lexically_normal().string();
  for (const char* present : {"music", "gazou"}) {
    fs::remove_all(folder_ / "music");
    fs::remove_all(folder_ / "gazou");
    fs::create_directory(folder_ / present);
    StopPlatform();
    HeadlessReset();
    ASSERT_EQ(StartPlatform(), 0);
    ASSERT_EQ(HeadlessProblemsShown().size(), 1u) << present;
    const std::string& text = HeadlessProblemsShown()[0];
    const char* missing = std::string(present) == "music" ? "gazou" : "music";
    EXPECT_NE(text.find(InFolder(here, missing)), std::string::npos) << text;
    EXPECT_EQ(text.find(InFolder(here, present)), std::string::npos) << text;
  }
  fs::current_path(old);
}

#ifdef GAME_LOCALE
// The box speaks the player's language, its lines kept short enough for a
// box that does not wrap: Japanese characters count two columns.
TEST_F(StartUpTest, TheBoxIsInThePlayersLanguageInShortLines) {
  UseCatalogueFolder(GAME_LOCALE);
  const fs::path old = fs::current_path();
  fs::current_path(folder_);
  const std::string here = fs::current_path().lexically_normal().string();
  const struct {
    const char* language;
    const char* opening;
  } cases[] = {{"ja", "画像と音声が見つかりません"}, {"en", "No pictures or sounds were found"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    std::string why;
    ASSERT_TRUE(ChooseLanguage(c.language, why)) << why;
    StopPlatform();
    HeadlessReset();
    ASSERT_EQ(StartPlatform(), 0);
    ASSERT_EQ(HeadlessProblemsShown().size(), 1u);
    const std::string& text = HeadlessProblemsShown()[0];
    EXPECT_EQ(text.rfind(c.opening, 0), 0u) << text;
    // Both folders, each whole on one line.
    for (const char* name : {"gazou", "music"}) EXPECT_NE(text.find(InFolder(here, name)), std::string::npos) << text;
    // Every line but those naming a folder (never broken) fits.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (line.find(here) != std::string::npos) continue;
      size_t columns = 0;
      for (unsigned char byte : line) columns += byte >= 0xE3 ? 2 : byte < 0x80 || byte >= 0xC0 ? 1 : 0;
      EXPECT_LE(columns, 64u) << line;
    }
  }
  std::string why;
  ChooseLanguage("ja", why);
  UseCatalogueFolder("");
  fs::current_path(old);
}
#endif

TEST_F(StartUpTest, ACloseDuringLoadingLeavesTheRestUnreadAndUnreported) {
  const std::string picture = WritePng("p.png", 2, 2, std::vector<uint32_t>(4, 0xFF102030u));
  const std::string sound = WriteMp3("s.mp3", 100);
  EXPECT_GE(LoadSprite(picture.c_str(), 0), 0);
  HeadlessCloseWindow();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LoadSprite(picture.c_str(), 0), -1);
  EXPECT_EQ(LoadClip(sound.c_str(), 3, -1), -1);
  EXPECT_EQ(LoadSprite((folder_ / "missing.png").string().c_str(), 0), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(PumpMessages(), -1);
}

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)
// exit() may come from anywhere (a library giving up, say) while the
// pictures are still being read ahead: the program ends with that exit
// code, never with an abort for a thread left running.
TEST_F(StartUpTest, AnExitDuringTheReadAheadEndsWithItsCode) {
  StopPlatform();
  EXPECT_EXIT(
      {
        HeadlessReset();
        HeadlessPrefetch(true);
        StartPlatform();
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "");
}
#endif
