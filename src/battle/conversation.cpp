// The opening conversation of the first battle of a program run: a calm
// day at the castle, the alarm, the monsters, and the princess sending the
// hero out with a word on the controls. Z moves one step; the last step
// starts play.
#include "battle/battle.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "screens/talk_script.h"
#include "shell/assets.h"
#include "shell/draw_groups.h"
#include "shell/keys.h"
#include "shell/state.h"
#include "shell/text_layout.h"

namespace {
constexpr int kLastStep = 19;
constexpr int kAlarmStep = 10;

int Row(int i) { return TalkRowY(i); }

const TalkLine kOpening[] = {
    {1, 1, 300, 470, N_("ある日、とあるお城にて……")},

    {2, 8, kTalkLabelX, Row(0), N_("姫：")},
    {2, 8, kTalkLineX, Row(0), N_("今日も平和ですわね。")},
    {3, 8, kTalkLineX, Row(1), N_("勇者様も、そうは思いませんこと？")},
    {4, 8, kTalkLabelX, Row(2), N_("勇者：")},
    {4, 8, kTalkLineX, Row(2), N_("はい、まったくでございます。")},
    {5, 8, kTalkLabelX, Row(3), N_("姫：")},
    {5, 8, kTalkLineX, Row(3), N_("でも……")},
    {6, 8, kTalkLineX, Row(4), N_("魔物でも攻めてこないと、勇者のいる意味がありませんわよね？")},
    {7, 8, kTalkLabelX, Row(5), N_("勇者：")},
    {7, 8, kTalkLineX, Row(5), N_("い、いえ、平和が一番ですよ！")},
    {8, 8, kTalkLabelX, Row(6), N_("姫：")},
    {8, 8, kTalkLineX, Row(6), N_("では、お給料もいりませんわね……")},

    {9, 9, kTalkLabelX, Row(0), N_("勇者：")},
    {9, 9, kTalkLineX, Row(0), N_("（それは困る……）")},

    {10, 10, 270, 460, N_("姫：")},
    {10, 10, 330, 460, N_("な、何ですの！？")},
    {10, 10, 270, 485, N_("勇者：")},
    {10, 10, 330, 485, N_("何事だ！？")},

    {11, 11, 240, 470, N_("兵士：")},
    {11, 11, 300, 470, N_("大変です！　魔物が攻めてきました！")},

    {12, 16, kTalkLabelX, Row(0), N_("姫：")},
    {12, 16, kTalkLineX, Row(0), N_("勇者様、魔物ですわ！")},
    {13, 16, kTalkLineX, Row(1), N_("しかも、あんなにたくさん！")},
    {14, 16, kTalkLabelX, Row(2), N_("勇者：")},
    {14, 16, kTalkLineX, Row(2), N_("あ、あいたたた……急にお腹が……")},
    {15, 16, kTalkLabelX, Row(3), N_("姫：")},
    {15, 16, kTalkLineX, Row(3), N_("逃げるんじゃありません！　さっさと行きなさい！　ﾄﾞｶｯ")},
    {16, 16, kTalkLabelX, Row(4), N_("勇者：")},
    {16, 16, kTalkLineX, Row(4), N_("いてて……なんて乱暴な姫様だ……")},

    {17, 19, kTalkLabelX, Row(0), N_("姫：")},
    {17, 19, kTalkLineX, Row(0), N_("そういえば勇者様、本当の戦いは初めてでしたわね。")},
    {18, 19, kTalkLineX, Row(1), N_("Zキーで攻撃、十字キーで移動ですわ。")},
    {18, 19, kTalkLineX, Row(2), N_("Pキーを押せば、ポーズ画面が開きますの。")},
    {18, 19, kTalkLineX, Row(3), N_("ショップでは、お体を鍛えて強くなれますわ。")},
    {18, 19, kTalkLineX, Row(4), N_("何度も戦えばきっと強くなれますから、さあ、行ってらっしゃい！")},
    {19, 19, kTalkLabelX, Row(5), N_("勇者：")},
    {19, 19, kTalkLineX, Row(5), N_("はぁ……やるしかないか。がんばります……")},
};

// Music of the step, once per program run: the castle tune from the first
// line; at the alarm the game holds until the siren has sounded, then the
// battle music takes over for good.
void StepMusic() {
  if (talk_step == 1 && castle_once) {
    castle_once = false;
    PlayClip(sound_castle, kPlayLoop, 1);
  }
  if (talk_step == kAlarmStep && siren_once) {
    StopClip(sound_castle);
    PlayClip(sound_siren, kPlayWait, 1);
    siren_once = false;
    PlayClip(sound_battle, kPlayLoop, 1);
  }
}
}  // namespace

void TalkFrame() {
  DrawFieldBackground();
  DrawHeroFigure();
  DrawBattleHud();
  DrawConversationBox();
  StepMusic();
  DrawTalkLines(kOpening, talk_step);

  if (!KeyPressed(kKeyZ)) return;
  if (talk_step >= 1 && talk_step < kLastStep) {
    ++talk_step;
  } else if (talk_step == kLastStep) {
    // Play starts in the next frame; the time spent talking does not count
    // towards the first wave or the first level.
    battle_mode = kModePlay;
    talk_pending = false;
    spawn_time = NowMs();
    level_time = NowMs();
  }
}
