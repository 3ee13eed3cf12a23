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

bool FinishFrame() {
  const bool same = frame_cleared && shown_cleared && frame == shown;
  // A frame read part way (by a test) is finished, so the back buffer
  // always holds the frame shown.
  if (!same || clear_drawn || stray_drawing) FlushDrawing();
  stray_drawing = false;
  shown.swap(frame);
  shown_cleared = frame_cleared;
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

void ForgetShownFrame() {
  FlushDrawing();
  shown.clear();
  frame.clear();
  drawn = 0;
  shown_cleared = frame_cleared = clear_drawn = stray_drawing = false;
}
