// The image table behind the image handles. Internal to the platform layer.
#pragma once
#include <cstdint>
#include <vector>

struct Image {
  int width = 0;
  int height = 0;
  // 0xAARRGGBB with the key colour already at alpha 0.
  std::vector<uint32_t> pixels;
  // Per row, runs [begin, end) of pixels that are not fully transparent,
  // and whether the run is fully opaque, found once at load.
  struct Run {
    int16_t begin, end;
    bool opaque;
  };
  std::vector<Run> runs;
  std::vector<uint32_t> row_first_run;  // height + 1 entries
  bool opaque = false;                  // every pixel fully opaque
};

// Valid image or nullptr.
const Image* FindImage(int handle);
void ReleaseImages();
// Width x height as a PNG's header gives them (before any decoding), or 0
// when the bytes have no such header.
uint64_t PngHeaderPixels(const std::vector<uint8_t>& bytes);
