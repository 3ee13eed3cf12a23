// The language choice and the catalogue reader, against msgfmt's own files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/language/catalogue.h"
#include "platform/core/language/system_language.h"
#include "platform/core/text/text_internal.h"
#include "platform/language.h"

namespace {
constexpr const char* kEveryLetter =
    "The quick brown fox jumps over the lazy dog. THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG.";

std::vector<unsigned char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Sets the locale variables for one case and puts them back after it.
class Environment {
 public:
  explicit Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const char* name : kNames) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old ? old : "\x01");
      unsetenv(name);
    }
    for (const auto& [name, value] : values) setenv(name, value, 1);
  }
  ~Environment() {
    for (const auto& [name, value] : saved_)
      value == "\x01" ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<std::string, std::string>> saved_;
};

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override { UseCatalogueFolder(FIXTURE_LOCALE); }
  void TearDown() override {
    std::string why;
    ChooseLanguage("ja", why);
    UseCatalogueFolder("");
  }
};
}  // namespace

TEST(CatalogueReader, ReadsWhatMsgfmtWritesInBothByteOrders) {
  for (const char* order : {"en", "zz"}) {
    SCOPED_TRACE(order);
    const auto bytes = Bytes(std::string(FIXTURE_LOCALE) + order + "/LC_MESSAGES/vermina-saga.mo");
    ASSERT_FALSE(bytes.empty());
    Catalogue catalogue;
    std::string why;
    ASSERT_TRUE(ReadCatalogue(bytes.data(), bytes.size(), catalogue, why)) << why;
    const Catalogue expected = {{"はい", "Yes"},       {"レベル%d", "Level %d"}, {"攻撃力：%5.1f", "Attack: %5.1f"},
                                {"スライム", "slime"}, {"menu\x04戻る", "Back"}, {"アルファベット", kEveryLetter}};
    EXPECT_EQ(catalogue, expected);  // no header, no untranslated or fuzzy entry
  }
}

TEST(CatalogueReader, RefusesEveryCutAndDamageWithoutReadingOutside) {
  const auto whole = Bytes(std::string(FIXTURE_LOCALE) + "en/LC_MESSAGES/vermina-saga.mo");
  ASSERT_GT(whole.size(), 40u);
  Catalogue catalogue;
  std::string why;
  for (size_t size = 0; size < whole.size(); ++size) {
    // Each cut is a buffer of its own, so a read past it is the sanitizer's to see.
    std::vector<unsigned char> cut(whole.begin(), whole.begin() + long(size));
    EXPECT_FALSE(ReadCatalogue(cut.data(), cut.size(), catalogue, why)) << size;
  }
  // Offsets and lengths pointing anywhere: every word of the header and tables.
  for (size_t at = 8; at + 4 <= 28 + 8 * 12 && at + 4 <= whole.size(); at += 4) {
    std::vector<unsigned char> damaged = whole;
    damaged[at] = damaged[at + 1] = damaged[at + 2] = damaged[at + 3] = 0xFF;
    ReadCatalogue(damaged.data(), damaged.size(), catalogue, why);  // must not crash
  }
  const unsigned char text[] = "msgid \"\"\nmsgstr \"\"\n";
  EXPECT_FALSE(ReadCatalogue(text, sizeof text, catalogue, why));
  EXPECT_EQ(why, "not a compiled catalogue");
}

TEST_F(LanguageTest, TheSystemsChoiceAsGettextReadsIt) {
  struct Case {
    std::initializer_list<std::pair<const char*, const char*>> environment;
    const char* language;
  };
  const Case cases[] = {
      {{}, "ja"},
      {{{"LANG", "C"}}, "ja"},
      {{{"LANG", "POSIX"}}, "ja"},
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, "ja"},  // LANGUAGE is not read under C
      {{{"LANG", "ja_JP.UTF-8"}}, "ja"},
      {{{"LANG", "en_US.UTF-8"}}, "en"},
      {{{"LANG", "fr_FR.UTF-8"}}, "en"},  // no French: English
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:ja:en"}}, "ja"},
      {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "en_GB"}}, "en"},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "en"},
      {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, "ja"},
      {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "C"}}, "ja"},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "../../x:zz"}}, "zz"},  // only plain codes name a file
  };
  for (const Case& c : cases) {
    Environment environment(c.environment);
    std::string why;
    ASSERT_TRUE(ChooseLanguage(nullptr, why)) << why;
    EXPECT_STREQ(LanguageCode(), c.language) << ::testing::PrintToString(std::vector(c.environment));
  }
}

TEST_F(LanguageTest, JapaneseIsTheTextItselfAndOthersComeFromTheCatalogue) {
  const char* yes = "はい";
  std::string why;
  ASSERT_TRUE(ChooseLanguage("ja", why));
  EXPECT_EQ(Tr(yes), yes);  // the very same text: frames stay as designed
  EXPECT_TRUE(JapaneseChosen());
  ASSERT_TRUE(ChooseLanguage("en", why)) << why;
  EXPECT_FALSE(JapaneseChosen());
  EXPECT_STREQ(Tr(yes), "Yes");
  EXPECT_STREQ(Tr("レベル%d"), "Level %d");
  EXPECT_STREQ(Tr("未訳"), "未訳");  // untranslated: the Japanese
  EXPECT_EQ(Tr(nullptr), nullptr);
}

// What start-up prepares the glyphs of: every translation, none in Japanese.
TEST_F(LanguageTest, TranslatedTextsHoldEveryTranslationOfTheChoice) {
  std::string why;
  ASSERT_TRUE(ChooseLanguage("en", why)) << why;
  const std::string english = TranslatedTexts();
  for (const char* text : {"Yes", "Level %d", "Attack: %5.1f"}) EXPECT_NE(english.find(text), std::string::npos) << text;
  ASSERT_TRUE(ChooseLanguage("ja", why));
  EXPECT_EQ(TranslatedTexts(), "");
}

TEST_F(LanguageTest, PseudoIsAccentedLongerAndKeepsFormats) {
  std::string why;
  ASSERT_TRUE(ChooseLanguage("pseudo", why)) << why;
  const std::string level = Tr("レベル%d"), attack = Tr("攻撃力：%5.1f");
  EXPECT_EQ(level.find("Level"), std::string::npos);
  EXPECT_NE(level.find("%d"), std::string::npos);
  EXPECT_NE(attack.find("%5.1f"), std::string::npos);
  EXPECT_EQ(level.front(), '[');
  EXPECT_EQ(level.back(), ']');
  // Every letter in a mark the game's face draws: a longer language's fit
  // is judged on the text, not on boxes for missing glyphs.
  const std::string letters = Tr("アルファベット");
  EXPECT_NE(letters.find("Ţĥé"), std::string::npos) << letters;
  EXPECT_EQ(MissingGlyphs(letters.c_str()), "") << letters;
}

TEST_F(LanguageTest, AnUnknownOrUnsafeLanguageIsRefusedAndJapaneseStays) {
  for (const char* code : {"xx", "../zz", "EN", "en/../zz", ""}) {
    std::string why;
    if (!*code) continue;
    EXPECT_FALSE(ChooseLanguage(code, why)) << code;
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(JapaneseChosen()) << code;
  }
}

TEST(GameCatalogue, EveryShippedCatalogueReads) {
  const auto bytes = Bytes(std::string(GAME_LOCALE) + "en/LC_MESSAGES/vermina-saga.mo");
  Catalogue catalogue;
  std::string why;
  EXPECT_TRUE(ReadCatalogue(bytes.data(), bytes.size(), catalogue, why)) << why;
}
