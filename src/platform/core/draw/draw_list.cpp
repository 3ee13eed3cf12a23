#include "draw_list.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/draw.h"
#include "images.h"
#include "raster.h"

namespace {
enum Op : uint32_t { kSprite = 1, kMapped, kRect, kLabel };

// Each call as words: its op, the blend state, then its arguments (reals
// bit for bit, texts as a length and their bytes), so two lists are equal
// exactly when every call and argument is.
std::vector<uint32_t> frame, shown;
bool frame_cleared = false;  // the frame began by clearing the whole buffer
bool shown_cleared = false;
bool clear_drawn = false;    // that clear is already in the back buffer
size_t drawn = 0;            // words of the frame already rasterised
// Calls dropped by a clear had already been drawn (a test reading the
// buffer), so the buffer no longer holds the frame shown last.
bool stray_drawing = false;

void Put(uint32_t word) { frame.push_back(word); }
void PutInt(int value) { frame.push_back(uint32_t(value)); }
void PutReal(double value) {
  uint32_t words[2];
  std::memcpy(words, &value, sizeof value);
  frame.insert(frame.end(), words, words + 2);
}
void Begin(Op op) {
  Put(op);
  Put(uint32_t(blend_mode) << 8 | uint32_t(blend_parameter));
}

struct Reader {
  const uint32_t* at;
  uint32_t Word() { return *at++; }
  int Int() { return int(*at++); }
  double Real() {
    double value;
    std::memcpy(&value, at, sizeof value);
    at += 2;
    return value;
  }
};

void Draw(Reader& r) {
  const Op op = Op(r.Word());
  const uint32_t blend = r.Word();
  blend_mode = int(blend >> 8);
  blend_parameter = int(blend & 255);
  switch (op) {
    case kSprite: {
      int x = r.Int(), y = r.Int(), handle = r.Int(), transparent = r.Int();
      if (const Image* image = FindImage(handle)) RasterSprite(x, y, *image, transparent);
      break;
    }
    case kMapped: {
      double x = r.Real(), y = r.Real(), px = r.Real(), py = r.Real(), sx = r.Real(), sy = r.Real();
      double angle = r.Real();
      int handle = r.Int(), transparent = r.Int(), mirrored = r.Int();
      if (const Image* image = FindImage(handle))
        RasterMapped(x, y, px, py, sx, sy, angle, *image, transparent, mirrored);
      break;
    }
    case kRect: {
      int x1 = r.Int(), y1 = r.Int(), x2 = r.Int(), y2 = r.Int();
      uint32_t colour = r.Word();
      RasterRect(x1, y1, x2, y2, colour, r.Int());
      break;
    }
    case kLabel: {
      int x = r.Int(), y = r.Int();
      uint32_t colour = r.Word();
      int size = r.Int();
      size_t length = r.Word();
      RasterLabel(x, y, reinterpret_cast<const char*>(r.at), length, colour, size);
      r.at += length / 4 + 1;
      break;
    }
  }
}
// Where each call draws, so that a frame that moved a few sprites is
// redrawn only around them. The screen is cut into tiles; a tile touched by
// the same calls in the same order as in the frame shown last (with the
// same blend state and arguments) has the same pixels, since images keep
// their pixels while their handle lives and every pixel is worked out from
// the calls over it alone.
constexpr int kTile = kChangeGrid;
constexpr int kTilesX = (kScreenW + kTile - 1) / kTile;
constexpr int kTilesY = (kScreenH + kTile - 1) / kTile;
constexpr ScreenBox kWholeScreen{0, 0, kScreenW, kScreenH};

struct Call {
  uint32_t at, size;  // its words in the list
  ScreenBox box;      // every pixel it may write; empty when none
};
// A frame's calls and, per tile, those that touch it, in order.
struct Layout {
  std::vector<Call> calls;
  std::vector<uint32_t> tiles[kTilesX * kTilesY];
  bool known = false;
};
Layout frame_layout, shown_layout;
std::vector<ScreenBox> changed;
bool changed_known = false;
uint64_t frames_finished = 0;

bool Empty(const ScreenBox& b) { return b.left >= b.right || b.top >= b.bottom; }
bool Overlap(const ScreenBox& a, const ScreenBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The box of the call at r, which is moved past it. Reads the words as Draw
// does; a call of a kind not known here covers the whole screen.
ScreenBox CallBox(Reader& r) {
  const Op op = Op(r.Word());
  r.Word();  // the blend state: it changes how, not where
  ScreenBox box{0, 0, 0, 0};
  switch (op) {
    case kSprite: {
      int x = r.Int(), y = r.Int(), handle = r.Int();
      r.Int();
      if (const Image* image = FindImage(handle))
        box = {int(std::max<int64_t>(x, 0)), int(std::max<int64_t>(y, 0)),
               int(std::min<int64_t>(int64_t(x) + image->width, kScreenW)),
               int(std::min<int64_t>(int64_t(y) + image->height, kScreenH))};
      break;
    }
    case kMapped: {
      double x = r.Real(), y = r.Real(), px = r.Real(), py = r.Real(), sx = r.Real(), sy = r.Real();
      double angle = r.Real();
      int handle = r.Int();
      r.Int();
      int mirrored = r.Int();
      const Image* image = FindImage(handle);
      if (!image || !MappedScreenBox(x, y, px, py, sx, sy, angle, *image, mirrored, box)) box = {0, 0, 0, 0};
      break;
    }
    case kRect: {
      int x1 = r.Int(), y1 = r.Int(), x2 = r.Int(), y2 = r.Int();
      r.Word(), r.Int();
      // Filled or not, it stays within its corners.
      box = {std::max(std::min(x1, x2), 0), std::max(std::min(y1, y2), 0), std::min(std::max(x1, x2), kScreenW),
             std::min(std::max(y1, y2), kScreenH)};
      break;
    }
    case kLabel: {
      int x = r.Int(), y = r.Int();
      r.Word();
      int size = r.Int();
      size_t length = r.Word();
      if (!LabelBox(x, y, reinterpret_cast<const char*>(r.at), length, size, box)) box = {0, 0, 0, 0};
      r.at += length / 4 + 1;
      break;
    }
    default: return kWholeScreen;
  }
  return Empty(box) ? ScreenBox{0, 0, 0, 0} : box;
}

void LayOut(const std::vector<uint32_t>& list, Layout& layout) {
  layout.calls.clear();
  for (auto& tile : layout.tiles) tile.clear();
  Reader r{list.data()};
  const uint32_t* end = list.data() + list.size();
  while (r.at != end) {
    const uint32_t at = uint32_t(r.at - list.data());
    const ScreenBox box = CallBox(r);
    const uint32_t index = uint32_t(layout.calls.size());
    layout.calls.push_back({at, uint32_t(r.at - list.data()) - at, box});
    if (Empty(box)) continue;
    for (int ty = box.top / kTile; ty <= (box.bottom - 1) / kTile; ++ty)
      for (int tx = box.left / kTile; tx <= (box.right - 1) / kTile; ++tx)
        layout.tiles[ty * kTilesX + tx].push_back(index);
  }
  layout.known = true;
}

bool SameTile(int tile) {
  const std::vector<uint32_t>& a = frame_layout.tiles[tile];
  const std::vector<uint32_t>& b = shown_layout.tiles[tile];
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const Call& p = frame_layout.calls[a[i]];
    const Call& q = shown_layout.calls[b[i]];
    if (p.size != q.size ||
        std::memcmp(frame.data() + p.at, shown.data() + q.at, size_t(p.size) * sizeof(uint32_t)) != 0)
      return false;
  }
  return true;
}

// The tiles whose calls differ from the shown frame's, as boxes: runs of
// tiles along each tile row, joined with a box reaching down to the row
// above when it spans the same columns. Returns the number of tiles that
// differ.
int FindChanges() {
  changed.clear();
  int count = 0;
  for (int ty = 0; ty < kTilesY; ++ty) {
    for (int tx = 0; tx < kTilesX;) {
      if (SameTile(ty * kTilesX + tx)) {
        ++tx;
        continue;
      }
      int end = tx + 1;
      while (end < kTilesX && !SameTile(ty * kTilesX + end)) ++end;
      count += end - tx;
      const ScreenBox box{tx * kTile, ty * kTile, std::min(end * kTile, kScreenW),
                          std::min((ty + 1) * kTile, kScreenH)};
      bool joined = false;
      for (ScreenBox& b : changed) {
        if (b.left == box.left && b.right == box.right && b.bottom == box.top) {
          b.bottom = box.bottom;
          joined = true;
          break;
        }
      }
      if (!joined) changed.push_back(box);
      tx = end;
    }
  }
  return count;
}

// Whether the frame's first call, drawn straight after its clear, sets
// every pixel of the screen regardless of what was there: an opaque
// picture copied (no blending) over all of it, as a background is. The
// clear is then left out.
bool FirstCallCoversScreen() {
  if (frame.size() < 6) return false;
  Reader r{frame.data()};
  const Op op = Op(r.Word());
  const int mode = int(r.Word() >> 8);
  if (op != kSprite || mode != kBlendNone) return false;
  const int x = r.Int(), y = r.Int(), handle = r.Int(), transparent = r.Int();
  const Image* image = FindImage(handle);
  return image && image->opaque && transparent && x <= 0 && y <= 0 &&
         int64_t(x) + image->width >= kScreenW && int64_t(y) + image->height >= kScreenH;
}
}  // namespace

void RecordClear() {
  // Whatever was drawn before is covered: only the calls from here count.
  if (clear_drawn || drawn > 0) stray_drawing = true;
  frame.clear();
  drawn = 0;
  frame_cleared = true;
  clear_drawn = false;
}

void RecordSprite(int x, int y, int image, int transparent) {
  Begin(kSprite);
  PutInt(x), PutInt(y), PutInt(image), PutInt(transparent);
}

void RecordMapped(double x, double y, double px, double py, double sx, double sy, double angle,
                  int image, int transparent, int mirrored) {
  Begin(kMapped);
  PutReal(x), PutReal(y), PutReal(px), PutReal(py), PutReal(sx), PutReal(sy), PutReal(angle);
  PutInt(image), PutInt(transparent), PutInt(mirrored);
}

void RecordRect(int x1, int y1, int x2, int y2, uint32_t colour, int filled) {
  Begin(kRect);
  PutInt(x1), PutInt(y1), PutInt(x2), PutInt(y2), Put(colour), PutInt(filled);
}

void RecordLabel(int x, int y, const char* text, uint32_t colour, int size) {
  const size_t length = std::strlen(text);
  Begin(kLabel);
  PutInt(x), PutInt(y), Put(colour), PutInt(size), Put(uint32_t(length));
  const size_t at = frame.size();
  // At least one zero byte follows the text, as it would a C string.
  frame.resize(at + length / 4 + 1, 0u);
  std::memcpy(frame.data() + at, text, length);
}

void FlushDrawing() {
  if (frame_cleared && !clear_drawn) {
    if (!FirstCallCoversScreen()) std::fill(std::begin(back_buffer), std::end(back_buffer), 0u);
    clear_drawn = true;
  }
  if (drawn == frame.size()) return;
  const int mode = blend_mode, parameter = blend_parameter;
  Reader r{frame.data() + drawn};
  while (r.at != frame.data() + frame.size()) Draw(r);
  drawn = frame.size();
  blend_mode = mode;
  blend_parameter = parameter;
}

// Draws the frame only within the changed boxes, over the back buffer
// holding the frame shown last.
void DrawChanges() {
  const int mode = blend_mode, parameter = blend_parameter;
  const bool clear = !FirstCallCoversScreen();
  for (const ScreenBox& box : changed) {
    clip = box;
    if (clear)
      for (int y = box.top; y < box.bottom; ++y)
        std::fill(back_buffer + y * kScreenW + box.left, back_buffer + y * kScreenW + box.right, 0u);
    for (const Call& call : frame_layout.calls) {
      if (!Overlap(call.box, box)) continue;
      Reader r{frame.data() + call.at};
      Draw(r);
    }
  }
  clip = kWholeScreen;
  blend_mode = mode;
  blend_parameter = parameter;
}

bool FinishFrame() {
  const bool same = frame_cleared && shown_cleared && frame == shown;
  ++frames_finished;
  changed_known = false;
  if (same) {
    // The calls and so their layout are the shown frame's.
    changed.clear();
    changed_known = true;
  } else if (frame_cleared) {
    LayOut(frame, frame_layout);
    if (shown_cleared && shown_layout.known) {
      const int tiles = FindChanges();
      changed_known = true;
      // The back buffer holds the frame shown last unless this one was
      // drawn into part way; most of the screen changed is drawn whole.
      if (!clear_drawn && drawn == 0 && !stray_drawing && tiles * 4 < kTilesX * kTilesY * 3) {
        DrawChanges();
        drawn = frame.size();
        clear_drawn = true;
      }
    }
  }
  // A frame read part way (by a test) is finished, so the back buffer
  // always holds the frame shown.
  if (!same || clear_drawn || stray_drawing) FlushDrawing();
  stray_drawing = false;
  shown.swap(frame);
  shown_cleared = frame_cleared;
  if (!same) {
    std::swap(shown_layout, frame_layout);
    shown_layout.known = shown_cleared && shown_layout.known;
    frame_layout.known = false;
  }
  frame.clear();
  drawn = 0;
  frame_cleared = clear_drawn = false;
  return !same;
}

void RedrawShownFrame() {
  frame = shown;
  frame_cleared = shown_cleared;
  drawn = 0;
  clear_drawn = false;
  FlushDrawing();
  frame.clear();
  drawn = 0;
  frame_cleared = clear_drawn = false;
}

const std::vector<ScreenBox>* ChangedBoxes() { return changed_known ? &changed : nullptr; }
uint64_t FramesFinished() { return frames_finished; }
namespace {
// A presenter holding frame held holds the one before the frame finished last.
bool HoldsFrameBefore(uint64_t held) { return held != 0 && held + 1 == frames_finished; }
}  // namespace
const std::vector<ScreenBox>* ChangesSince(uint64_t held) { return HoldsFrameBefore(held) ? ChangedBoxes() : nullptr; }
uint64_t HeldAfterKeep(uint64_t held) { return HoldsFrameBefore(held) ? frames_finished : held; }

void ForgetShownFrame() {
  FlushDrawing();
  shown_layout.known = false;
  changed_known = false;
  shown.clear();
  frame.clear();
  drawn = 0;
  shown_cleared = frame_cleared = clear_drawn = stray_drawing = false;
}
