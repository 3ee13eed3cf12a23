// The game in English: every screen shows the catalogue's English and no
// Japanese, headings stay centred where the Japanese ones stand, and
// start-up prepares every glyph the English screens draw.
#include <ostream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/core/language/system_language.h"
#include "platform/core/text/text_internal.h"
#include "platform/language.h"
#include "platform/text.h"
#include "shell/scenes.h"
#include "text_probe.h"

namespace {
struct Label {
  int x, y;
  std::string text;
  int size;
};
std::vector<Label> labels;
void Watch(int x, int y, const char* text, int size) { labels.push_back({x, y, text, size}); }

// Kana and kanji, full-width forms and the Japanese punctuation: what an
// English screen must not show.
bool HasJapanese(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (length == 3) {
      const char32_t code = char32_t(c & 0x0F) << 12 | char32_t(text[i + 1] & 0x3F) << 6 | char32_t(text[i + 2] & 0x3F);
      if ((code >= 0x3000 && code <= 0x9FFF) || (code >= 0xFF00 && code <= 0xFFEF)) return true;
    }
    i += size_t(length);
  }
  return false;
}

class EnglishTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    UseCatalogueFolder(GAME_LOCALE);
    std::string why;
    ASSERT_TRUE(ChooseLanguage("en", why)) << why;
  }
  void TearDown() override {
    WatchLabels(nullptr);
    GameTest::TearDown();
    std::string why;
    ChooseLanguage("ja", why);
    UseCatalogueFolder("");
  }
  // The labels of one frame with these keys.
  std::vector<Label> Look(std::initializer_list<int> keys = {}) {
    labels.clear();
    WatchLabels(Watch);
    Frame(keys);
    WatchLabels(nullptr);
    return labels;
  }
};

struct Screen {
  const char* name;
  std::vector<int> taps;  // from the title, one frame after each
  std::vector<std::string> shown;
  bool broke = false;  // a money file of 0 yen
};

// Names the screen in test listings.
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

class EnglishScreenTest : public EnglishTest, public ::testing::WithParamInterface<Screen> {};

const Screen kScreens[] = {
    {"title", {}, {"Vermina", "Saga", "Click the window's × to quit", "Press Z for the menu"}},
    {"menu", {kKeyZ}, {"Shop", "Help", "Status", "Back to Title", "Z: Confirm", "C: Save", "Start Game"}},
    {"menu_saved", {kKeyZ, kKeyC}, {"Saved."}},
    {"shop", {kKeyZ, kKeyDown, kKeyZ}, {"Attack Power", "Move Speed", "Money: 134450 yen", "Quantity: 1", "100 yen"}},
    {"shop_no_money", {kKeyZ, kKeyDown, kKeyZ, kKeyZ}, {"Attack power: 1", "Not enough money!"}, true},
    {"help_rules", {kKeyZ, kKeyDown, kKeyDown, kKeyZ}, {"Help", "Rules", "Thank you for playing!", "→: Controls", "Z: Back"}},
    {"help_controls", {kKeyZ, kKeyDown, kKeyDown, kKeyZ, kKeyRight}, {"Controls", "Attack: Z", "Pause: P", "←: Rules"}},
    {"help_credits", {kKeyZ, kKeyDown, kKeyDown, kKeyZ, kKeyRight, kKeyRight}, {"Credits", "Music", "Pictures", "←: Controls"}},
    {"status", {kKeyZ, kKeyUp, kKeyUp, kKeyZ}, {"Attack Power:", "Life:", "5", "Z: Back"}},
    {"opening", {kKeyZ, kKeyZ}, {"One day, at a certain castle…", "Life 5", "Level 1", "Z: Next"}},
    {"opening_talk", {kKeyZ, kKeyZ, kKeyZ, kKeyZ}, {"Princess:", "Another peaceful day, isn't it?", "Wouldn't you agree, my dear hero?"}},
};

TEST_P(EnglishScreenTest, ShowsTheCatalogueEnglishAndNoJapanese) {
  const Screen& screen = GetParam();
  if (screen.broke) WriteMoneyFile({0, 0, 0, 0});
  StartGame();
  Frame();
  for (int key : screen.taps) {
    Frame({key});
    Frame();
  }
  const std::vector<Label> seen = Look();
  for (const std::string& text : screen.shown) {
    bool found = false;
    for (const Label& l : seen) found = found || l.text == text;
    EXPECT_TRUE(found) << "\"" << text << "\" not drawn";
  }
  for (const Label& l : seen) {
    EXPECT_FALSE(HasJapanese(l.text)) << l.text;
    // Drawn where the watcher saw it, as the player sees it.
    if (l.size == 20 && l.text == screen.shown.back()) {
      EXPECT_TRUE(TextShown(l.x, l.y, l.text.c_str())) << l.text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, EnglishScreenTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

// A heading keeps the centre of the Japanese heading it stands for.
TEST_F(EnglishTest, HeadingsKeepTheJapaneseCentre) {
  struct Heading {
    const char* japanese;
    int x, size;  // where the Japanese is drawn
  };
  const Heading headings[] = {{"ヴェルミナ", 110, 60}, {"サーガ", 330, 60}, {"Zキーでメニューへ", 310, 20}};
  StartGame();
  Frame();
  const std::vector<Label> seen = Look();
  for (const Heading& h : headings) {
    SetTextSize(h.size);
    const int centre = h.x + LabelWidth(h.japanese) / 2;
    const std::string english = Tr(h.japanese);
    const int width = LabelWidth(english.c_str());
    SetTextSize(20);
    bool found = false;
    for (const Label& l : seen)
      if (l.text == english) {
        found = true;
        EXPECT_NEAR(l.x + width / 2, centre, 1) << english;
      }
    EXPECT_TRUE(found) << english;
  }
}

// No English frame pays for a glyph: start-up prepared them all.
TEST_F(EnglishTest, StartUpPreparesEveryEnglishGlyph) {
  StartGame();
  const int after_start_up = GlyphsMade();
  Frames(200);
  // Menu and save, shop, the three help pages, status, and into the battle.
  for (int key : {kKeyZ, kKeyC, kKeyDown, kKeyZ, kKeyZ, kKeyX, kKeyDown, kKeyDown, kKeyZ, kKeyRight, kKeyRight,
                  kKeyZ, kKeyUp, kKeyUp, kKeyZ, kKeyZ, kKeyZ})
    Tap(key);
  for (int i = 0; i < 20; ++i) Tap(kKeyZ);  // the whole opening conversation
  Frames(100, {kKeyZ});
  Tap(kKeyP);
  EXPECT_TRUE(battle_on);
  EXPECT_EQ(GlyphsMade(), after_start_up);
}
}  // namespace
