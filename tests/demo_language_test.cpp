// The language is only in the words: a demo recorded in one language plays
// the same run in another, and the money file holds the same bytes
// whichever language the player reads.
#include <filesystem>
#include <map>
#include <string>

#include "game_fixture.h"
#include "platform/core/language/system_language.h"
#include "platform/language.h"
#include "replay.h"

namespace fs = std::filesystem;

namespace {
using EndStates = std::map<std::string, std::map<std::string, std::string>>;

class DemoLanguageTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    UseCatalogueFolder(GAME_LOCALE);
  }
  void TearDown() override {
    std::string why;
    ChooseLanguage("ja", why);
    UseCatalogueFolder("");
    GameTest::TearDown();
  }
  void Choose(const char* code) {
    std::string why;
    ASSERT_TRUE(ChooseLanguage(code, why)) << why;
  }
};

const char* const kLanguages[] = {"ja", "en"};

TEST_F(DemoLanguageTest, EveryDemoPlaysTheSameRunInEachLanguage) {
  WriteMoneyFile({1, 2, 3, 4});
  int demos = 0;
  for (const fs::directory_entry& file : fs::directory_iterator(old_folder_ / "tests" / "replays")) {
    if (file.path().extension() != ".demo") continue;
    ++demos;
    const std::string demo = file.path().filename().string();
    EndStates ends;
    for (const char* code : kLanguages) {
      Choose(code);
      ends[code] = PlayDemoFile(file.path().string(), true);
      ASSERT_EQ(ends[code].count("error"), 0u) << demo << " in " << code << ": " << ends[code]["error"];
    }
    // The screen differs with the words on it; the run does not.
    for (const char* what : {"frames", "money", "level", "life_left"})
      EXPECT_EQ(ends["ja"].at(what), ends["en"].at(what)) << demo << ": " << what;
  }
  EXPECT_GE(demos, 2);
  // Watching in either language leaves the player's money file alone.
  EXPECT_EQ(ReadMoneyFile(), (std::vector<unsigned char>{1, 2, 3, 4}));
}

TEST_F(DemoLanguageTest, TheMenuSavesTheSameBytesInEachLanguage) {
  // From no money file: title, menu, one unit bought in the shop, back,
  // and C.
  Replay run;
  run.runs = {{30, {}}, {1, {kKeyZ}}, {5, {}}, {1, {kKeyDown}}, {1, {}}, {1, {kKeyZ}}, {5, {}},
              {1, {kKeyZ}}, {5, {}}, {1, {kKeyX}}, {5, {}}, {1, {kKeyC}}, {20, {}}};
  EndStates ends;
  for (const char* code : kLanguages) {
    Choose(code);
    ends[code] = PlayReplay(run);
  }
  // The starting 134450 yen, the unit bought counted at what it sells
  // back for.
  EXPECT_EQ(ends["ja"].at("money"), "134350");
  EXPECT_EQ(ends["ja"].at("money_file"), "32 0D 02 00");
  EXPECT_EQ(ends["en"].at("money_file"), ends["ja"].at("money_file"));
}
}  // namespace
