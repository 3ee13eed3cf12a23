// The game-clear screen: the field frozen as the last battle left it, the
// banner, a jingle that holds the game, then the ending conversation. Z on
// its last step returns to the menu.
#include "platform/sound.h"
#include "platform/text.h"
#include "screens/talk_script.h"
#include "shell/assets.h"
#include "shell/draw_groups.h"
#include "shell/keys.h"
#include "shell/scenes.h"
#include "shell/state.h"
#include "shell/text_layout.h"

namespace {
constexpr int kLastStep = 14;

bool jingle_pending;        // not yet played in this visit
bool ending_music_pending;  // not yet started in this visit

int Row(int i) { return TalkRowY(i); }

// Three screens of lines (steps 2-7, 8-12 and 13 at once) between a line
// of congratulations and a line of thanks.
const TalkLine kEnding[] = {
    {1, 1, 250, 470, N_("姫&勇者：ゲームクリアおめでとう！")},

    {2, 7, kTalkLabelX, Row(0), N_("姫：")},
    {2, 7, kTalkLineX, Row(0), N_("最後まで遊んでくださって、ありがとうございました！")},
    {3, 7, kTalkLabelX, Row(1), N_("勇者：")},
    {3, 7, kTalkLineX, Row(1), N_("それにしても、ものすごい数のスライムだったなぁ。")},
    {4, 7, kTalkLineX, Row(2), N_("なぜ急にあんな大群で……一時はもうダメかと思ったよ。")},
    {5, 7, kTalkLabelX, Row(3), N_("姫：")},
    {5, 7, kTalkLineX, Row(3), N_("さ、さあ、なぜでしょうね……おほほほ……")},
    {6, 7, kTalkLineX, Row(4), N_("（わたくしが雇ったなんて、口が裂けても言えませんわ）")},
    {7, 7, kTalkLineX, Row(5), N_("もう終わったことですし、気にしないでくださいな。")},

    {8, 12, kTalkLabelX, Row(0), N_("勇者：")},
    {8, 12, kTalkLineX, Row(0), N_("そうですね。さすがに疲れたので、少し休みます。")},
    {9, 12, kTalkLabelX, Row(1), N_("姫：")},
    {9, 12, kTalkLineX, Row(1), N_("うふふ、もっと鍛えてもらわないと。わたくしの王子様ですもの。")},
    {10, 12, kTalkLabelX, Row(2), N_("勇者：")},
    {10, 12, kTalkLineX, Row(2), N_("え？　何かおっしゃいましたか？")},
    {11, 12, kTalkLabelX, Row(3), N_("姫：")},
    {11, 12, kTalkLineX, Row(3), N_("いいえ、何でもありませんわ。ゆっくり休んでらして。")},
    {12, 12, kTalkLabelX, Row(4), N_("勇者：")},
    {12, 12, kTalkLineX, Row(4), N_("はい、それでは失礼します。")},

    {13, 13, kTalkLabelX, Row(0), N_("姫：")},
    {13, 13, kTalkLineX, Row(0), N_("画面の前のあなたも、遊んでくれてありがとう！")},
    {13, 13, kTalkLineX, Row(1), N_("このゲームは、これからもっと強化していく予定ですわ。")},
    {13, 13, kTalkLineX, Row(2), N_("ほしい機能やご感想があれば、ぜひお聞かせくださいね。")},
    {13, 13, kTalkLineX, Row(3), N_("お便りは、このゲームの作成者までどうぞ。")},
    {13, 13, kTalkLineX, Row(4), N_("……これは、最後まで遊んでくれた方だけへの内緒話です。")},
    {13, 13, kTalkLineX, Row(5), N_("それと、このゲームに使う画像素材も募集中ですわ！")},

    {14, 14, 200, 470, N_("このゲームを遊んでいただき、本当にありがとうございました！")},
};

void StepMusic() {
  // The last battle frame stays in the window while the jingle holds the
  // game; the clear screen is first presented after it.
  if (talk_step == 1 && jingle_pending) {
    PlayClip(sound_jingle, kPlayWait, 1);
    jingle_pending = false;
  }
  if (talk_step == 2 && ending_music_pending) {
    PlayClip(sound_ending, kPlayLoop, 1);
    ending_music_pending = false;
  }
}
}  // namespace

void SetGameClearStartValues() {
  jingle_pending = false;
  ending_music_pending = false;
}

void EnterGameClear() {
  StopClip(sound_battle);
  clear_on = true;
  talk_step = 1;
  jingle_pending = true;
  ending_music_pending = true;
}

void GameClearScene() {
  DrawFieldBackground();
  DrawHeroFigure();
  DrawBattleHud();
  SetTextSize(60);
  DrawCentredLabel(200, 210, N_("ゲームクリア"), colour_blue);
  SetTextSize(20);
  DrawConversationBox();
  StepMusic();
  DrawTalkLines(kEnding, talk_step);

  if (!KeyPressed(kKeyZ)) return;
  if (talk_step < kLastStep) {
    ++talk_step;
  } else {
    EnterMenu();
    clear_on = false;
    StopClip(sound_ending);
  }
}
