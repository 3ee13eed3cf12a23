// The main menu: cursor, highlight, choices, the C-key save and its music.
// Pictures and sounds are probes (see title_test.cpp).
#include <cmath>
#include <cstdint>
#include <vector>

#include "game_fixture.h"
#include "platform/sound.h"
#include "shell/assets.h"
#include "shell/scenes.h"
#include "text_probe.h"

// From title_test.cpp.
int ProbeImage(int width, int height, uint32_t left, uint32_t right);
void UseProbeAssets();

namespace {
namespace fs = std::filesystem;
constexpr uint32_t kPanel = 0x303030, kLitPanel = 0x606060;  // the band adds the panel twice
const char* const kEntryText[5] = {"ゲームスタート", "ショップ", "ヘルプ", "現在のステータス",
                                   "タイトルへ戻る"};

// Sum of squares of the sound heard over the next ms milliseconds.
double HeardOver(int ms) {
  HeadlessTakeAudio();
  HeadlessAdvanceMs(ms);
  double sum = 0;
  for (int16_t s : HeadlessTakeAudio()) sum += double(s) * s;
  return sum;
}

// Loudest sample heard over the next ms milliseconds.
int PeakOver(int ms) {
  HeadlessTakeAudio();
  HeadlessAdvanceMs(ms);
  int peak = 0;
  for (int16_t s : HeadlessTakeAudio()) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

class MenuTest : public GameTest {
 protected:
  // Start-up, then Z on the first title frame: the menu runs from the
  // frame after.
  void SetUp() override {
    GameTest::SetUp();
    StartGame();
    UseProbeAssets();
    image_menu_back = ProbeImage(800, 110, kPanel, kPanel);
    image_menu_frame = -1;
    HeadlessCaptureAudio(true);
    Frame();
    Frame({kKeyZ});
    Frame();
  }

  // The row the band lights in the frame shown.
  int BandRow() const {
    int row = -1;
    for (int k = 0; k < 5; ++k)
      if (Shown(5, 110 * k + 5) == kLitPanel) row = k;
    return row;
  }

  // Entry k stands at x 210 (selected) or 230.
  bool Indented(int k) const { return TextShown(210, 45 + 110 * k, kEntryText[k]); }
  bool NotIndented(int k) const { return TextShown(230, 45 + 110 * k, kEntryText[k]); }
};

TEST_F(MenuTest, CursorWrapsBothWaysWithIndentBandAndSound) {
  // Quiet, so that only the cursor sound is heard.
  StopClip(sound_menu);
  StopClip(sound_decide);
  EXPECT_EQ(BandRow(), 0);
  EXPECT_TRUE(Indented(0));
  struct Step {
    std::initializer_list<int> keys;
    int cursor;
    int plays;  // cursor sounds started together
  };
  const Step steps[] = {
      {{kKeyUp}, 4, 1},   {{kKeyDown}, 0, 1}, {{kKeyDown}, 1, 1},
      {{kKeyUp, kKeyDown}, 1, 2},  // both in one frame: back where it was, two sounds
      {{kKeyUp}, 0, 1},
  };
  int single_peak = 0;
  int before = 0;
  for (const Step& s : steps) {
    StopClip(sound_cursor);
    HeadlessTakeAudio();
    Frame(s.keys);
    EXPECT_EQ(menu_cursor, s.cursor);
    // The indent moves in the frame of the press, the band one frame later.
    EXPECT_EQ(BandRow(), before);
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(k == s.cursor ? Indented(k) : NotIndented(k)) << k;
    const int peak = PeakOver(300);
    if (s.plays == 1 && single_peak == 0) single_peak = peak;
    EXPECT_GT(single_peak, 1000);
    EXPECT_NEAR(double(peak) / single_peak, s.plays, 0.1) << s.cursor;
    Frame();
    EXPECT_EQ(BandRow(), s.cursor);
    before = s.cursor;
  }
}

TEST_F(MenuTest, ZActsOnTheEntrySelectedInItsFrame) {
  struct Case {
    const char* name;
    std::vector<int> moves;  // taps before the Z frame
    std::initializer_list<int> z_frame;
    bool* target;
    bool music_goes_on;
  };
  const Case cases[] = {
      {"battle", {}, {kKeyZ}, &battle_on, false},
      {"shop with Down", {}, {kKeyZ, kKeyDown}, &shop_on, true},
      {"help", {kKeyDown, kKeyDown}, {kKeyZ}, &help_on, true},
      {"status", {kKeyUp, kKeyUp}, {kKeyZ}, &status_on, true},
      {"title with Up", {}, {kKeyZ, kKeyUp}, &title_on, false},
  };
  for (const Case& c : cases) {
    for (int key : c.moves) Tap(key);
    StopClip(sound_decide);
    Frame(c.z_frame);
    EXPECT_TRUE(*c.target) << c.name;
    EXPECT_FALSE(menu_on) << c.name;
    EXPECT_EQ(menu_cursor, 0) << c.name;
    EXPECT_EQ(IsClipPlaying(sound_decide), 1) << c.name;
    EXPECT_EQ(IsClipPlaying(sound_menu), c.music_goes_on ? 1 : 0) << c.name;
    // Back to the menu as the target scene would come back.
    *c.target = false;
    EnterMenu();
    Frame();
    Frame();
    EXPECT_TRUE(Indented(0)) << c.name;
    EXPECT_TRUE(NotIndented(4)) << c.name;
  }
}

TEST_F(MenuTest, CSavesOncePerPressAndTheNoticeLastsTheVisit) {
  money = 1000;
  StopClip(sound_save);
  Frame({kKeyC});
  EXPECT_EQ(ReadMoneyFile(), (std::vector<unsigned char>{0xE8, 0x03, 0x00, 0x00}));
  EXPECT_EQ(IsClipPlaying(sound_save), 1);
  EXPECT_TRUE(TextShown(550, 565, "セーブができました"));

  // Held, C does not save again; a new press does.
  money = 2000;
  Frames(5, {kKeyC});
  EXPECT_EQ(ReadMoneyFile(), (std::vector<unsigned char>{0xE8, 0x03, 0x00, 0x00}));
  Frame();
  Frame({kKeyC});
  EXPECT_EQ(ReadMoneyFile(), (std::vector<unsigned char>{0xD0, 0x07, 0x00, 0x00}));

  // Still shown while the cursor moves; gone after a visit to the help.
  Tap(kKeyDown);
  Tap(kKeyDown);
  EXPECT_TRUE(TextShown(550, 565, "セーブができました"));
  Tap(kKeyZ);
  EXPECT_TRUE(run_help);
  Tap(kKeyZ);
  Frame();
  EXPECT_TRUE(run_menu);
  EXPECT_TRUE(TextShown(370, 565, "Cキーでセーブ"));
  EXPECT_FALSE(TextShown(550, 565, "セーブができました"));

  // C with Z: saved first, then the entry acts.
  money = 3000;
  Frame({kKeyC, kKeyZ});
  EXPECT_EQ(ReadMoneyFile(), (std::vector<unsigned char>{0xB8, 0x0B, 0x00, 0x00}));
  EXPECT_TRUE(battle_on);
}

TEST_F(MenuTest, FailedSaveSaysSoWithoutTheSaveSound) {
  fs::create_directory(folder_ / "Money.dat");  // a folder cannot be replaced by a file
  StopClip(sound_save);
  Frame({kKeyC});
  EXPECT_EQ(IsClipPlaying(sound_save), 0);
  EXPECT_TRUE(TextShown(550, 565, "セーブに失敗しました"));
  EXPECT_FALSE(TextShown(550, 565, "セーブができました"));
  Frame();
  EXPECT_TRUE(TextShown(550, 565, "セーブに失敗しました"));
}

// The menu music clicks once a second: a restart while it plays would add
// a second click to every second.
TEST_F(MenuTest, MenuMusicRestartsOnlyWhenItWasSilent) {
  HeadlessAdvanceMs(1100);  // the decide sound of the title is over
  ASSERT_EQ(IsClipPlaying(sound_menu), 1);
  const double one_loop = HeardOver(2016);  // two whole loops
  EXPECT_GT(one_loop, 0);

  // To the help and back: the music runs on unbroken.
  HeadlessAdvanceMs(500);
  Tap(kKeyDown);
  Tap(kKeyDown);
  Tap(kKeyZ);
  Tap(kKeyZ);
  EXPECT_TRUE(menu_on);
  HeadlessAdvanceMs(1100);
  EXPECT_NEAR(HeardOver(2016) / one_loop, 1.0, 0.1);

  // The battle stops it; coming back starts it from the beginning.
  Frame({kKeyZ});
  EXPECT_TRUE(battle_on);
  EXPECT_EQ(IsClipPlaying(sound_menu), 0);
  battle_on = false;
  EnterMenu();
  EXPECT_EQ(IsClipPlaying(sound_menu), 1);
  HeadlessAdvanceMs(1100);
  EXPECT_NEAR(HeardOver(2016) / one_loop, 1.0, 0.1);
}
}  // namespace
