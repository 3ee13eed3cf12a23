// The player's command-line options.
#include <gtest/gtest.h>

#include <vector>

#include "shell/options.h"

// Each case's arguments follow the program name, and the options are compared only when reading
// succeeds. The cases show --scale taking 1 to 16, either as the next argument or after "=". Zero,
// 17, a minus sign, trailing characters, a number too large for an int, a missing value and
// unknown words are all refused.
TEST(OptionsTest, ReadsFullScreenAndScaleAndRefusesTheRest) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    bool full_screen;
    int scale;
  } cases[] = {
      {{}, true, false, 1},
      {{"--fullscreen"}, true, true, 1},
      {{"--scale", "2"}, true, false, 2},
      {{"--scale=3", "--fullscreen"}, true, true, 3},
      {{"--scale", "16"}, true, false, 16},
      {{"--scale", "17"}, false, false, 1},
      {{"--scale", "0"}, false, false, 1},
      {{"--scale", "-1"}, false, false, 1},
      {{"--scale", "2x"}, false, false, 1},
      {{"--scale", "99999999999999999999"}, false, false, 1},
      {{"--scale"}, false, false, 1},
      {{"--scale="}, false, false, 1},
      {{"--windowed"}, false, false, 1},
      {{"Money.dat"}, false, false, 1},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"vermina"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    PlayerOptions options;
    std::string error;
    const bool ok = ReadOptions(int(argv.size()), argv.data(), options, error);
    // The empty case has no argv[1], so "(none)" stands in for it in failure messages.
    const std::string shown = argv.size() > 1 ? argv[1] : "(none)";
    EXPECT_EQ(ok, c.ok) << shown;
    // The error text is filled exactly when reading fails, and this is checked in both directions.
    EXPECT_EQ(ok, error.empty()) << shown;
    // After a refusal the options are not checked, so whatever ReadOptions left in them is not
    // pinned down.
    if (!ok) continue;
    EXPECT_EQ(options.full_screen, c.full_screen) << shown;
    EXPECT_EQ(options.scale, c.scale) << shown;
  }
}

// --record, --play and --timedemo take the next argument as their file, even one starting with
// "--", and only one of them may be given. --quit-at-end passes here only alongside --play. A file
// named Money.dat is refused in any letter case and in any folder, while a longer name that only
// starts with it is fine.
TEST(OptionsTest, DemoOptionsTakeAFileAndGoOneAtATime) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    std::string record, play, timedemo;
    bool quit_at_end;
  } cases[] = {
      {{"--record", "run.demo"}, true, "run.demo", "", "", false},
      {{"--play", "run.demo"}, true, "", "run.demo", "", false},
      {{"--play", "run.demo", "--quit-at-end", "--scale", "2"}, true, "", "run.demo", "", true},
      {{"--quit-at-end", "--play", "--fullscreen"}, true, "", "--fullscreen", "", true},
      {{"--timedemo", "run.demo"}, true, "", "", "run.demo", false},
      {{"--record"}, false, "", "", "", false},
      {{"--play", ""}, false, "", "", "", false},
      {{"--record", "a", "--play", "b"}, false, "", "", "", false},
      {{"--play", "a", "--timedemo", "b"}, false, "", "", "", false},
      {{"--quit-at-end"}, false, "", "", "", false},
      {{"--record", "a", "--quit-at-end"}, false, "", "", "", false},
      {{"--record", "Money.dat"}, false, "", "", "", false},
      {{"--record", "saves/MONEY.DAT"}, false, "", "", "", false},
      {{"--record", "Money.dat.demo"}, true, "Money.dat.demo", "", "", false},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"vermina"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    PlayerOptions options;
    std::string error;
    const bool ok = ReadOptions(int(argv.size()), argv.data(), options, error);
    // Every case here has at least one argument, so argv[1] always exists.
    const std::string shown = argv[1];
    EXPECT_EQ(ok, c.ok) << shown;
    EXPECT_EQ(ok, error.empty()) << shown;
    if (!ok) continue;
    EXPECT_EQ(options.record, c.record) << shown;
    EXPECT_EQ(options.play, c.play) << shown;
    EXPECT_EQ(options.timedemo, c.timedemo) << shown;
    EXPECT_EQ(options.quit_at_end, c.quit_at_end) << shown;
  }
}

// A language code of two to six lowercase letters passes, whether or not a catalogue exists for
// it. One letter, nine letters, capitals, a path or an underscore are refused.
TEST(OptionsTest, LangTakesALanguageCode) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    const char* language;
  };
  const Case cases[] = {
      {{"--lang", "en"}, true, "en"},
      {{"--lang=ja"}, true, "ja"},
      {{"--lang", "pseudo"}, true, "pseudo"},
      {{"--lang", "fr"}, true, "fr"},  // the choice says whether there is a catalogue
      {{"--lang"}, false, ""},
      {{"--lang="}, false, ""},
      {{"--lang", "e"}, false, ""},
      {{"--lang", "EN"}, false, ""},
      {{"--lang", "../en"}, false, ""},
      {{"--lang", "en_US"}, false, ""},
      {{"--lang", "abcdefghi"}, false, ""},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"vermina"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    PlayerOptions options;
    std::string error;
    // Unlike the tests above, the language is checked on failure as well, where it must stay
    // empty.
    EXPECT_EQ(ReadOptions(int(argv.size()), argv.data(), options, error), c.ok) << ::testing::PrintToString(c.args);
    EXPECT_EQ(options.language, c.language) << ::testing::PrintToString(c.args);
  }
}
