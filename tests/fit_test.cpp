// Every screen in every language: each label stays on the screen and inside
// the panel it is written on, clear of the other labels of its frame, in
// characters the font has. A longer language shows here first where the
// layout breaks; the pseudo-language stands in for it.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/clock.h"
#include "platform/core/language/system_language.h"
#include "platform/core/text/text_internal.h"
#include "platform/language.h"
#include "platform/text.h"
#include "shell/scenes.h"

namespace {
struct Rect {
  int left, top, right, bottom;  // right and bottom exclusive
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The insides of the gold frames where the scenes draw them: each panel's
// outline in its picture, less the frame's six pixels (tools/gazou).
struct Box {
  const char* name;
  Rect inside;
};
constexpr Rect kScreen{0, 0, 800, 600};

Box MenuPlaque(int row) { return {"menu plaque", {22, 110 * row + 10, 778, 110 * row + 100}}; }
// A shop row's words start right of the icon's socket and the stud beside it.
Box ShopRow(int row) { return {"shop row", {102, 60 + 96 * row + 9, 790, 60 + 96 * row + 87}}; }
const Box kPage{"page", {14, 14, 786, 586}};
const Box kTalkBox{"conversation box", {12, 388, 788, 590}};
// The pause panel's heading sits above the gold rule 62 pixels down.
const Box kPauseHeading{"pause heading", {278, 114, 522, 169}};
const Box kPauseChoices{"pause choices", {278, 172, 522, 402}};

// A label as drawn: the pen's advance across, the size down.
struct Label {
  Rect extent;
  std::string text;
};
std::vector<Label> frame_labels;

void Collect(int x, int y, const char* text, int size) {
  frame_labels.push_back({{x, y, x + LabelWidth(text), y + size}, text});
}

class FitTest : public GameTest, public ::testing::WithParamInterface<std::string> {
 public:
  // What a screen's walk steers with.
  using GameTest::Frame;
  using GameTest::Frames;
  using GameTest::Tap;
  std::filesystem::path Folder() const { return folder_; }

  // A fresh program run on the title screen.
  void FreshGame() {
    StopGame();
    StartGame();
  }
  // A fresh run in play, the opening conversation skipped.
  void FreshPlay() {
    StopGame();
    StartPlay();
  }
  // A fresh run at the main menu.
  void FreshMenu() {
    FreshGame();
    Frame();
    Tap(kKeyZ);
  }
  // Runs one frame with no key down and checks every label it draws.
  void Look(const std::string& moment) {
    frame_labels.clear();
    WatchLabels(Collect);
    Frame();
    WatchLabels(nullptr);
    // A walk that went astray would check another screen, or none.
    EXPECT_TRUE(shown()) << GetParam() << ": not on the " << screen << " (" << moment << ")";
    EXPECT_FALSE(frame_labels.empty()) << GetParam() << ": no text on the " << screen << " (" << moment << ")";
    Check(moment);
  }

  std::string screen;
  std::vector<Box> boxes;  // the panels of the screen being walked
  bool (*shown)() = nullptr;

 protected:
  void SetUp() override {
    GameTest::SetUp();
    UseCatalogueFolder(GAME_LOCALE);
    std::string why;
    ASSERT_TRUE(ChooseLanguage(GetParam().c_str(), why)) << why;
  }
  void TearDown() override {
    GameTest::TearDown();
    std::string why;
    ChooseLanguage("ja", why);
    UseCatalogueFolder("");
  }

 private:
  void StopGame() {
    if (started_) ShutDown();
    started_ = false;
    HeadlessReset();
  }

  void Check(const std::string& moment) {
    const std::string where = GetParam() + ", " + screen + " (" + moment + "): \"";
    for (size_t i = 0; i < frame_labels.size(); ++i) {
      const Label& label = frame_labels[i];
      const Rect& r = label.extent;
      const std::string what = where + label.text + "\" at (" + std::to_string(r.left) + ", " +
                               std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
                               std::to_string(r.bottom) + ")";
      EXPECT_TRUE(Inside(r, kScreen)) << what << " leaves the screen";
      // A label belongs to the panel its first character starts in; a
      // label outside every panel stays clear of them all.
      const Box* home = nullptr;
      for (const Box& box : boxes)
        if (r.left >= box.inside.left && r.left < box.inside.right && r.top >= box.inside.top &&
            r.top < box.inside.bottom)
          home = &box;
      if (home) {
        EXPECT_TRUE(Inside(r, home->inside)) << what << " leaves the " << home->name;
      } else {
        for (const Box& box : boxes) EXPECT_FALSE(Overlap(r, box.inside)) << what << " runs into the " << box.name;
      }
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(Overlap(r, frame_labels[j].extent)) << what << " overlaps \"" << frame_labels[j].text << "\"";
      EXPECT_EQ(MissingGlyphs(label.text.c_str()), "") << what << " has characters the font lacks";
    }
  }
};

// A screen: its panels, whether the game is on it, and the walk that
// shows each of its states.
struct Screen {
  const char* name;
  std::vector<Box> boxes;
  bool (*shown)();
  void (*walk)(FitTest& t);
};

void WalkTitle(FitTest& t) {
  t.FreshGame();
  t.Frame();  // the title first runs in the frame after start-up
  // The prologue runs frame by frame: the hero's walk, the three strikes,
  // both bubbles, and the troop running off to the right.
  for (int frame = 0; frame < 1500; frame += 100) {
    t.Look("frame " + std::to_string(frame));
    t.Frames(99);
  }
}

void WalkMenu(FitTest& t) {
  t.FreshMenu();
  for (int entry = 0; entry < 5; ++entry) {
    t.Look("entry " + std::to_string(entry + 1) + " selected");
    EXPECT_EQ(menu_cursor, entry);
    t.Frame({kKeyDown});
  }
  money = 10000100;
  t.Frame({kKeyC});
  t.Look("saved");
  // A folder in the money file's place: the save fails.
  std::filesystem::remove(t.Folder() / "Money.dat");
  std::filesystem::create_directory(t.Folder() / "Money.dat");
  t.Frame({kKeyC});
  t.Look("save failed");
  std::filesystem::remove(t.Folder() / "Money.dat");
}

void WalkShop(FitTest& t) {
  t.FreshMenu();
  t.Tap(kKeyDown);
  t.Frame({kKeyZ});
  money = 10000100;
  for (int row = 0; row < 5; ++row) {
    const std::string kind = "row " + std::to_string(row + 1);
    t.Look(kind + " selected");
    EXPECT_EQ(menu_cursor, row);
    t.Frames(8, {kKeyRight});  // several units at once
    t.Look(kind + ", several units");
    t.Frame({kKeyZ});
    t.Look(kind + " bought");
    t.Frame({kKeyDown});
  }
  const int kept = money;
  money = 0;
  t.Frame({kKeyZ});
  t.Look("not enough money");
  // Attack speed at its ceiling.
  money = kept;
  rate_rank = 51;
  attack_speed = 2500;
  t.Frame({kKeyDown});
  t.Frame({kKeyZ});
  t.Look("attack speed at its limit");
}

void WalkHelp(FitTest& t) {
  t.FreshMenu();
  t.Tap(kKeyDown);
  t.Tap(kKeyDown);
  t.Frame({kKeyZ});
  for (int page = 1; page <= 3; ++page) {
    t.Look("page " + std::to_string(page));
    EXPECT_EQ(menu_cursor, page - 1);
    t.Frame({kKeyRight});
  }
}

void WalkStatus(FitTest& t) {
  t.FreshMenu();
  for (int k = 0; k < 3; ++k) t.Tap(kKeyDown);
  t.Frame({kKeyZ});
  t.Look("start values");
  attack_power = 9999;
  attack_speed = 2500;
  attack_range = 999;
  move_speed = 9999;
  life = 9999;
  t.Look("large figures");
}

void WalkBattle(FitTest& t) {
  t.FreshPlay();
  money = 10000100;
  life_left = 9999;
  t.Look("play");
}

void WalkPause(FitTest& t) {
  t.FreshPlay();
  t.Frame({kKeyP});
  for (int choice = 0; choice < 3; ++choice) {
    t.Look("choice " + std::to_string(choice + 1));
    EXPECT_EQ(pause_cursor, choice);
    t.Frame({kKeyDown});
  }
}

// Both conversations show one step per Z, each step's lines together.
void WalkTalk(FitTest& t, int steps) {
  for (int step = 1; step <= steps; ++step) {
    t.Look("step " + std::to_string(step));
    EXPECT_EQ(talk_step, step);
    if (step < steps) t.Frame({kKeyZ});
  }
}

void WalkOpening(FitTest& t) {
  t.FreshMenu();
  t.Frame({kKeyZ});  // the first battle of a run opens with the conversation
  WalkTalk(t, 19);
}

void WalkGameOver(FitTest& t) {
  t.FreshPlay();
  life_left = 1;
  slimes[0] = Slime{2, 801, 300, 0, NowMs(), true};
  t.Frame();
  t.Look("banner");
}

void WalkGameClear(FitTest& t) {
  t.FreshPlay();
  level = 100;
  t.Frame();
  WalkTalk(t, 14);
}

bool InBattle(int mode) { return battle_on && battle_mode == mode; }

const Screen kScreens[] = {
    {"title", {}, [] { return title_on; }, WalkTitle},
    {"main menu",
     {MenuPlaque(0), MenuPlaque(1), MenuPlaque(2), MenuPlaque(3), MenuPlaque(4)},
     [] { return menu_on; },
     WalkMenu},
    {"shop", {ShopRow(0), ShopRow(1), ShopRow(2), ShopRow(3), ShopRow(4)}, [] { return shop_on; }, WalkShop},
    {"help", {kPage}, [] { return help_on; }, WalkHelp},
    {"status", {kPage}, [] { return status_on; }, WalkStatus},
    {"battle", {}, [] { return InBattle(kModePlay); }, WalkBattle},
    {"pause", {kPauseHeading, kPauseChoices}, [] { return InBattle(kModePause); }, WalkPause},
    {"opening conversation", {kTalkBox}, [] { return InBattle(kModeTalk); }, WalkOpening},
    {"game over", {}, [] { return over_on; }, WalkGameOver},
    {"game clear", {kTalkBox}, [] { return clear_on; }, WalkGameClear},
};

TEST_P(FitTest, EveryScreenFits) {
  for (const Screen& s : kScreens) {
    screen = s.name;
    boxes = s.boxes;
    shown = s.shown;
    s.walk(*this);
  }
}

// Japanese, every language the build compiled a catalogue for, and the
// pseudo-language: a new catalogue is walked as soon as it is built.
std::vector<std::string> Languages() {
  std::vector<std::string> codes;
  std::error_code ec;
  for (const auto& folder : std::filesystem::directory_iterator(GAME_LOCALE, ec))
    if (std::filesystem::exists(folder.path() / "LC_MESSAGES" / "vermina-saga.mo"))
      codes.push_back(folder.path().filename().string());
  std::sort(codes.begin(), codes.end());
  codes.insert(codes.begin(), "ja");
  codes.push_back("pseudo");
  return codes;
}

INSTANTIATE_TEST_SUITE_P(Languages, FitTest, ::testing::ValuesIn(Languages()),
                         [](const auto& info) { return info.param; });
}  // namespace
