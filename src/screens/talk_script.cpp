#include "screens/talk_script.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/language.h"
#include "platform/text.h"
#include "shell/draw_groups.h"
#include "shell/state.h"
#include "shell/text_layout.h"

namespace {
// The inside of the conversation box, and the room kept between a
// speaker's name and the words.
constexpr int kBoxLeft = 30, kBoxRight = 780, kBoxTop = 388, kBoxBottom = 590;
constexpr int kGap = 10;
constexpr int kPitch = 25;
constexpr int kLineHeight = 20;  // the normal text size
const int kSmallerSizes[] = {18, 16};

struct Placed {
  int first_step;
  int x, y;
  std::string text;
  int size = kLineHeight;
};

// One row of a block in the translation: a speaker's name (or none) and
// the words, which may take several rows when they are long.
struct TranslatedRow {
  int first_step;
  std::string name;
  int name_step;
  std::string words;
};


// The words column of the ordinary layout: after the widest name of the
// script, so every block of a conversation lines up alike.
int WordsColumn(std::span<const TalkLine> script) {
  int widest = 0;
  for (const TalkLine& line : script)
    if (line.x == kTalkLabelX) widest = std::max(widest, LabelWidth(Tr(line.text)));
  return std::max(kTalkLineX, kTalkLabelX + widest + kGap);
}

// A row of the box as shown: the speaker's name on the first row of their
// words, the words cut to the room there is.
struct ShownRow {
  std::string name;
  int name_step;
  std::string words;
  int words_step;
};

// The rows of the ordinary layout at one text size, top to bottom, in as
// many rows as the words need: from y 400 as the game was made for, higher
// up when there are more rows than fit below it, closer together when even
// that is not enough. Rows at the height of the "next" hint end before it.
// False when the rows would have to overlap.
struct Rows {
  std::vector<ShownRow> shown;
  int column, top, pitch;
};
bool LayRows(std::span<const TalkLine> script, const std::vector<TranslatedRow>& rows, int size,
             Rows& laid) {
  const int hint_left = ConversationHintX() - kGap;  // the hint stays at the normal size
  SetTextSize(size);
  const int column = WordsColumn(script);
  std::vector<bool> narrow;  // by shown row: ends before the hint
  laid.column = column;
  for (bool settled = false; !settled;) {
    std::vector<ShownRow>& shown = laid.shown;
    shown.clear();
    for (const TranslatedRow& row : rows) {
      const size_t at = shown.size();
      const int right = at < narrow.size() && narrow[at] ? hint_left : kBoxRight;
      std::vector<std::string> pieces = WrapText(row.words.c_str(), right - column);
      if (pieces.empty()) pieces.emplace_back();
      for (std::string& piece : pieces) shown.push_back({"", 0, std::move(piece), row.first_step});
      shown[at].name = row.name;
      shown[at].name_step = row.name_step;
    }
    const int count = int(shown.size());
    laid.pitch = size + kPitch - kLineHeight;
    laid.top = std::min(TalkRowY(0), kBoxBottom - size - laid.pitch * (count - 1));
    if (laid.top < kBoxTop) {
      laid.top = kBoxTop;
      laid.pitch = (kBoxBottom - size - kBoxTop) / (count - 1);
    }
    narrow.resize(shown.size(), false);
    settled = true;
    for (int k = 0; k < count; ++k) {
      const bool beside_hint = laid.top + laid.pitch * k + size > kConversationHintY &&
                               column + LabelWidth(shown[size_t(k)].words.c_str()) > hint_left;
      if (beside_hint && !narrow[size_t(k)]) {
        narrow[size_t(k)] = true;
        settled = false;
      }
    }
  }
  SetTextSize(kLineHeight);
  return laid.pitch >= size;
}

// The ordinary rows at the normal size, or a size or two smaller when a
// long block would not fit the box otherwise.
void PlaceOrdinary(std::span<const TalkLine> script, const std::vector<const TalkLine*>& block,
                   std::vector<Placed>& out) {
  std::vector<TranslatedRow> rows;
  for (const TalkLine* line : block) {
    const bool name = line->x == kTalkLabelX;
    if (name || rows.empty() || !rows.back().words.empty()) rows.push_back({0, "", 0, ""});
    TranslatedRow& row = rows.back();
    if (name) {
      row.name = Tr(line->text);
      row.name_step = line->first_step;
    } else {
      row.words = Tr(line->text);
      row.first_step = line->first_step;
    }
  }
  Rows laid;
  int size = kLineHeight;
  for (int smaller : kSmallerSizes) {
    if (LayRows(script, rows, size, laid)) break;
    size = smaller;
  }
  if (size == kSmallerSizes[std::size(kSmallerSizes) - 1]) LayRows(script, rows, size, laid);
  for (size_t k = 0; k < laid.shown.size(); ++k) {
    const ShownRow& row = laid.shown[k];
    const int y = laid.top + laid.pitch * int(k);
    if (!row.name.empty()) out.push_back({row.name_step, kTalkLabelX, y, row.name, size});
    if (!row.words.empty()) out.push_back({row.words_step, laid.column, y, row.words, size});
  }
}

// Lines placed elsewhere (a narration, a cry, a pair of speakers in the
// middle of the box) stay a group: names in one column, words in the next,
// the whole centred where the Japanese group stood and kept in the box.
void PlaceGroup(const std::vector<const TalkLine*>& block, std::vector<Placed>& out) {
  int japanese_left = kBoxRight, japanese_right = kBoxLeft, names_x = kBoxRight, names_width = 0;
  for (const TalkLine* line : block) {
    japanese_left = std::min(japanese_left, line->x);
    japanese_right = std::max(japanese_right, line->x + LabelWidth(line->text));
  }
  // A line with another to its right on the same row is a speaker's name.
  auto is_name = [&](const TalkLine* line) {
    return std::any_of(block.begin(), block.end(),
                       [&](const TalkLine* other) { return other->y == line->y && other->x > line->x; });
  };
  for (const TalkLine* line : block)
    if (is_name(line)) {
      names_x = std::min(names_x, line->x);
      names_width = std::max(names_width, LabelWidth(Tr(line->text)));
    }
  const int words_x = names_width > 0 ? names_x + names_width + kGap : japanese_left;
  int right = words_x;
  for (const TalkLine* line : block)
    if (!is_name(line)) right = std::max(right, words_x + LabelWidth(Tr(line->text)));
  const int left = names_width > 0 ? names_x : words_x;
  const int centre = (japanese_left + japanese_right) / 2;
  const int width = right - left;
  const int shift = KeptInside(centre - width / 2, width, kBoxLeft, kBoxRight) - left;
  for (const TalkLine* line : block)
    out.push_back({line->first_step, (is_name(line) ? names_x : words_x) + shift, line->y, Tr(line->text)});
}

// The translated block of the step, laid out once and kept while the step
// and the language stay.
const std::vector<Placed>& TranslatedBlock(std::span<const TalkLine> script, int step) {
  static const TalkLine* laid_script = nullptr;
  static int laid_step = -1;
  static std::string laid_language;
  static std::vector<Placed> placed;
  if (laid_script == script.data() && laid_step == step && laid_language == LanguageCode()) return placed;
  laid_script = script.data();
  laid_step = step;
  laid_language = LanguageCode();
  placed.clear();
  // A block is the lines that leave the box together.
  int block_end = -1;
  for (const TalkLine& line : script)
    if (line.first_step <= step && step <= line.last_step) block_end = line.last_step;
  std::vector<const TalkLine*> ordinary, group;
  for (const TalkLine& line : script) {
    if (line.last_step != block_end) continue;
    const bool in_rows = line.x == kTalkLabelX || line.x == kTalkLineX;
    (in_rows ? ordinary : group).push_back(&line);
  }
  if (!ordinary.empty()) PlaceOrdinary(script, ordinary, placed);
  if (!group.empty()) PlaceGroup(group, placed);
  return placed;
}
}  // namespace

void DrawTalkLines(std::span<const TalkLine> script, int step) {
  if (JapaneseChosen()) {
    for (const TalkLine& line : script)
      if (line.first_step <= step && step <= line.last_step)
        DrawLabelF(line.x, line.y, colour_white, "%s", line.text);
    return;
  }
  for (const Placed& p : TranslatedBlock(script, step)) {
    if (p.first_step > step) continue;
    SetTextSize(p.size);
    DrawLabelF(p.x, p.y, colour_white, "%s", p.text.c_str());
  }
  SetTextSize(kLineHeight);
}
