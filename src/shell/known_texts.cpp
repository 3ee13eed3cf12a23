#include "known_texts.h"

#include <string>

#include "platform/language.h"
#include "platform/text.h"

namespace {
// Every character the scenes draw at the normal size: the printable ASCII
// of numbers and labels, and the Japanese of every screen and conversation.
const char* const kNormalSize =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
    "×…←↑→↓　、。ぁあいうえおかがきくけげこごさざしじすせぜそぞただってでとどな"
    "にねのはばひふへほまみめもゃやゆょよらりるれわをんアイェォオガキクゲサザシジスズ"
    "セタダッツテトナニバフブプヘベボポミムメュョラリルレロンヴー一中乱了予事今休体何"
    "作使供便個倒像兵内円再出分初制前力勇動募化十印口右味和回困囲在城士変大失姫子字定"
    "少左平度強当後思急想意感成戦戻所択押持指提撃操攻敗数敵料方日時暴最本材楽様機次気"
    "決法物王現生画番疲目矢礼移端範素終給緒群者聞能腹自行裂覧言話読謝譜貯足身辞込逃通"
    "速遊選金鍛開集雇面音高魔！（），：？ｯｶﾄﾞ";
}  // namespace

void PrepareKnownTexts() {
  PrepareText(20, kNormalSize);
  // The large headings; in another language their Japanese is measured too,
  // to centre the translation where it stood.
  PrepareText(60, "ヴェルミナサーガゲームオーバークリア");
  PrepareText(50, "ヘルプ");
  if (!JapaneseChosen()) {
    // Every translation at the normal size and at the smaller ones a long
    // conversation may take, and the large headings in the chosen language.
    const std::string translations = TranslatedTexts();
    for (int size : {20, 18, 16}) PrepareText(size, translations.c_str());
    for (const char* heading : {"ヴェルミナ", "サーガ", "ゲームオーバー", "ゲームクリア"}) PrepareText(60, Tr(heading));
    PrepareText(50, Tr("ヘルプ"));
  }
}
