#include <png.h>

#include <cstring>

#include "decode.h"

namespace {
// Larger pictures than any the game could draw are refused rather than
// allocated (a damaged header can claim gigapixels).
constexpr uint64_t kMaxPixels = 4096ull * 4096ull;
}  // namespace

bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  if (image.width == 0 || image.height == 0 ||
      uint64_t(image.width) * image.height > kMaxPixels) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  std::vector<uint32_t> pixels(size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgba = std::move(pixels);
  return true;
}
