// Any bytes as a picture file: loading it whole and as a sheet must either
// succeed or give -1, and drawing the result through every drawing path
// (plain, keyed and opaque, blended, stretched, turned, mirrored), with its
// far corners brought on screen, must stay inside the buffer.
#include <cstddef>
#include <cstdint>

#include "fuzz_files.h"
#include "platform/draw.h"
#include "platform/window.h"

namespace {
void DrawEveryWay(int image) {
  for (int transparent : {1, 0}) {
    DrawSprite(-3, 590, image, transparent);
    // Far bottom-right corner at the top-left of the screen, and the
    // top-left corner at the bottom-right.
    DrawSprite(-8190, -8190, image, transparent);
    DrawSprite(795, 595, image, transparent);
    // Stretches: the keyed fast path (keyed, not mirrored, growing to the
    // right) and the general path for the rest.
    for (double scale : {1.0, 2.5, 0.37, -1.5}) {
      DrawSpriteStretch(-20, -20, 0, 0, scale, scale * 0.8, 0, image, transparent, 0);
      DrawSpriteStretch(790, 590, 3, 7, scale, 1.0, 0, image, transparent, 1);
    }
    DrawSpriteRotated(400, 300, 1.5, 0.7, image, transparent, 1);
    DrawSpriteRotated(0, 0, 3.0, -2.1, image, transparent, 0);
    DrawSpritePivot(799, 599, 22, 22, 1.0, 4.71238899230957, image, transparent, 0);
  }
  for (int mode : {kBlendAlpha, kBlendAdd}) {
    SetBlend(mode, 200);
    DrawSprite(-3, 10, image, 1);
    DrawSpriteStretch(5, 5, 0, 0, 2.0, 2.0, 0, image, 1, 0);
    DrawSpriteRotated(400, 300, 1.0, 0.3, image, 1, 0);
  }
  SetBlend(kBlendNone, 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSession session;
  std::string path = session.Write("f.png", data, size);
  SetColourKey(255, 255, 255);
  DrawEveryWay(LoadSprite(path.c_str(), 0));
  int cells[96];
  if (LoadSpriteSheet(path.c_str(), 96, 12, 8, 32, 32, cells, 0) == 0) DrawEveryWay(cells[31]);
  if (LoadSpriteSheet(path.c_str(), 3, 3, 1, 1, 1, cells, 0) == 0) DrawEveryWay(cells[2]);
  return 0;
}
