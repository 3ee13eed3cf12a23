// Any bytes as a picture file: loading it whole and as a sheet must either
// succeed or give -1, and drawing the result must stay inside the buffer.
#include <cstddef>
#include <cstdint>

#include "fuzz_files.h"
#include "platform/draw.h"
#include "platform/window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSession session;
  std::string path = session.Write("f.png", data, size);
  SetColourKey(255, 255, 255);
  int image = LoadSprite(path.c_str(), 0);
  DrawSprite(-3, 590, image, 1);
  DrawSpriteRotated(400, 300, 1.5, 0.7, image, 1, 1);
  int cells[96];
  if (LoadSpriteSheet(path.c_str(), 96, 12, 8, 32, 32, cells, 0) == 0) DrawSprite(10, 10, cells[31], 1);
  LoadSpriteSheet(path.c_str(), 3, 3, 1, 1, 1, cells, 0);
  return 0;
}
