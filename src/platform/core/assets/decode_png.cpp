// PNG pictures through libpng's full reader, so that colours come out
// exactly as stored: a gamma, sRGB, chromaticity or ICC profile chunk is
// not applied (converted colours would no longer match the colour key).
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "decode.h"

namespace {
struct Source {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void ReadBytes(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (count > source->size - source->pos) png_error(png, "truncated");
  std::memcpy(out, source->data + source->pos, count);
  source->pos += count;
}

// libpng would print its complaints; a broken file is reported by the caller.
void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Ignore(png_structp, png_const_charp) {}

// The libpng part, apart so that nothing of ours with a destructor lives in
// the frame that a failure jumps back to. Leaves 0xAARRGGBB words in pixels.
Decoded Read(png_structp png, png_infop info, Source& source, std::vector<uint32_t>& pixels,
             std::vector<png_bytep>& rows, png_uint_32& width, png_uint_32& height, bool (*keep_going)()) {
  if (setjmp(png_jmpbuf(png))) return Decoded::kBroken;
  png_set_read_fn(png, &source, ReadBytes);
  png_read_info(png, info);
  width = png_get_image_width(png, info);
  height = png_get_image_height(png, info);
  if (width == 0 || height == 0) return Decoded::kBroken;
  if (width > png_uint_32(kMaxPictureSide) || height > png_uint_32(kMaxPictureSide) ||
      uint64_t(width) * height > kMaxPicturePixels)
    return Decoded::kTooLarge;
  // Any colour type and depth to 8-bit B, G, R, A bytes: little-endian
  // 0xAARRGGBB words.
  const int colour_type = png_get_color_type(png, info);
  png_set_expand(png);  // palette to RGB, low-bit grey to 8 bits, tRNS to alpha
  png_set_scale_16(png);
  if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(width) * 4) return Decoded::kBroken;
  pixels.resize(size_t(width) * height);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y)
    rows[y] = reinterpret_cast<png_bytep>(pixels.data() + size_t(y) * width);
  // Row by row, as png_read_image does, with a question now and then.
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      if (keep_going && y % 64 == 0 && !keep_going()) return Decoded::kBroken;
      png_read_row(png, rows[y], nullptr);
    }
  }
  return Decoded::kOk;
}
}  // namespace

Decoded DecodePng(const uint8_t* data, size_t size, DecodedImage& out, bool (*keep_going)()) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return Decoded::kBroken;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
  if (!png) return Decoded::kBroken;
  png_infop info = png_create_info_struct(png);
  Source source{data, size, 0};
  std::vector<uint32_t> pixels;
  std::vector<png_bytep> rows;
  png_uint_32 width = 0, height = 0;
  const Decoded result =
      info ? Read(png, info, source, pixels, rows, width, height, keep_going) : Decoded::kBroken;
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (result != Decoded::kOk) return result;
  out.width = int(width);
  out.height = int(height);
  out.rgba = std::move(pixels);
  return Decoded::kOk;
}
