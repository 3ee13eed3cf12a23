#include "images.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/assets/asset_files.h"
#include "platform/core/backend.h"
#include "platform/core/assets/decode.h"
#include "platform/draw.h"
#include "draw_list.h"
#include "platform/core/assets/prefetch.h"
#include "raster.h"

namespace {
std::vector<Image> images;
uint32_t colour_key = 0;  // 0x00RRGGBB
// All pictures together may hold this much once decoded: the game's own
// take about 3 MB; a folder of huge (valid) pictures would otherwise eat
// gigabytes and keep the window waiting for a minute.
constexpr uint64_t kMostPictureBytes = uint64_t(256) << 20;
uint64_t picture_bytes = 0;


bool FitsPictureMemory(const char* path, uint64_t pixels) {
  if (picture_bytes + pixels * 4 <= kMostPictureBytes) return true;
  ReportUnusableAsset(path, ("past the " + std::to_string(kMostPictureBytes >> 20) +
                             " MB all pictures may take once decoded")
                                .c_str());
  return false;
}

static_assert(kMaxPictureSide <= INT16_MAX, "runs keep their columns in 16 bits");

void FindRuns(Image& image) {
  image.runs.clear();
  image.row_first_run.assign(size_t(image.height) + 1, 0);
  for (int y = 0; y < image.height; ++y) {
    image.row_first_run[y] = uint32_t(image.runs.size());
    const uint32_t* row = image.pixels.data() + size_t(y) * image.width;
    int x = 0;
    while (x < image.width) {
      while (x < image.width && (row[x] >> 24) == 0) ++x;
      if (x == image.width) break;
      bool opaque = (row[x] >> 24) == 255;
      int begin = x;
      while (x < image.width && (row[x] >> 24) != 0 && ((row[x] >> 24) == 255) == opaque) ++x;
      image.runs.push_back({int16_t(begin), int16_t(x), opaque});
    }
  }
  image.row_first_run[image.height] = uint32_t(image.runs.size());
  // Opaque all over: every row one opaque run from edge to edge.
  image.opaque = image.runs.size() == size_t(image.height) &&
                 std::all_of(image.runs.begin(), image.runs.end(), [&](const Image::Run& run) {
                   return run.opaque && run.begin == 0 && run.end == image.width;
                 });
}

int AddImage(const DecodedImage& source, int left, int top, int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.resize(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t p = source.rgba[size_t(top + y) * source.width + left + x];
      if ((p & 0xFFFFFFu) == colour_key) p &= 0xFFFFFFu;  // exact key match: transparent
      image.pixels[size_t(y) * width + x] = p;
    }
  }
  FindRuns(image);
  picture_bytes += uint64_t(image.pixels.size()) * 4;
  images.push_back(std::move(image));
  return int(images.size()) - 1;
}

bool LoadPngFile(const char* path, DecodedImage& out) {
  std::vector<uint8_t> bytes;
  if (!ReadAssetFile(path, kMaxPictureFileBytes, bytes)) return false;
  Decoded result;
  if (!TakePrefetchedPicture(path, bytes, result, out)) {
    // Refused before the work of decoding when the header tells.
    const uint64_t pixels = PngHeaderPixels(bytes);
    if (pixels > 0 && pixels <= kMaxPicturePixels && !FitsPictureMemory(path, pixels)) return false;
    result = DecodePng(bytes.data(), bytes.size(), out, [] { return !BackendCloseAsked(); });
  }
  // A close asked for during a long decode: the picture is not worth the
  // copying that remains.
  if (BackendCloseAsked()) return false;
  switch (result) {
    case Decoded::kOk: return FitsPictureMemory(path, uint64_t(out.width) * uint64_t(out.height));
    case Decoded::kTooLarge:
      ReportUnusableAsset(path, ("larger than " + std::to_string(kMaxPictureSide) + " pixels a side or " +
                                 std::to_string(kMaxPicturePixels >> 20) + " megapixels")
                                    .c_str());
      return false;
    default: ReportUnusableAsset(path, "not a PNG picture"); return false;
  }
}

}  // namespace

uint64_t PngHeaderPixels(const std::vector<uint8_t>& bytes) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return 0;
  auto word = [&](size_t at) {
    return uint64_t(bytes[at]) << 24 | uint64_t(bytes[at + 1]) << 16 | uint64_t(bytes[at + 2]) << 8 |
           bytes[at + 3];
  };
  return word(16) * word(20);
}

namespace {
// Working space for the per-column table of a stretched draw.
std::vector<int>& ScratchColumns(int n) {
  static std::vector<int> scratch;
  if (scratch.size() < size_t(n)) scratch.resize(size_t(n));
  return scratch;
}

// Draws image pixel (u, v) at back-buffer pixel (x, y), both in range.
inline void Plot(uint32_t& dst, uint32_t p, int transparent) {
  if (!transparent) {
    MixPixel(dst, p, 255);
  } else if (p >> 24) {
    MixPixel(dst, p, int(p >> 24));
  }
}

// The screen rows and columns a mapped draw can touch: the bounding box of
// its four corners, cut to the screen. False when that is empty (or the
// mapping is not a number).
bool MappedBox(double x, double y, double px, double py, double sx, double sy, double angle, int width,
               int height, int mirrored, int& x0, int& x1, int& y0, int& y1) {
  const double c = std::cos(angle), s = std::sin(angle);
  double min_x = 1e18, max_x = -1e18, min_y = 1e18, max_y = -1e18;
  for (int corner = 0; corner < 4; ++corner) {
    double du = (corner & 1 ? width : 0) - px;
    double dv = (corner & 2 ? height : 0) - py;
    if (mirrored) du = -du;
    double qx = sx * du, qy = sy * dv;
    double X = x + qx * c - qy * s, Y = y + qx * s + qy * c;
    min_x = std::min(min_x, X), max_x = std::max(max_x, X);
    min_y = std::min(min_y, Y), max_y = std::max(max_y, Y);
  }
  // Checked in doubles first: far-off or NaN corners do not fit an int.
  if (!(min_x < kScreenW && max_x > 0 && min_y < kScreenH && max_y > 0)) return false;
  x0 = std::max(0, int(std::floor(std::max(min_x, -1.0))));
  x1 = std::min(kScreenW, int(std::ceil(std::min(max_x, kScreenW + 1.0))));
  y0 = std::max(0, int(std::floor(std::max(min_y, -1.0))));
  y1 = std::min(kScreenH, int(std::ceil(std::min(max_y, kScreenH + 1.0))));
  return x0 < x1 && y0 < y1;
}

}  // namespace

bool MappedScreenBox(double x, double y, double px, double py, double sx, double sy, double angle,
                     const Image& image, int mirrored, ScreenBox& box) {
  return MappedBox(x, y, px, py, sx, sy, angle, image.width, image.height, mirrored, box.left, box.right,
                   box.top, box.bottom);
}

// Nearest-neighbour drawing of the image under a general mapping: screen
// point (x, y) + rotate(angle) of (sx * du, sy * dv), du = u - px (negated
// when mirrored), dv = v - py. Pixel centres are mapped back to the image.
void RasterMapped(double x, double y, double px, double py, double sx, double sy, double angle,
                  const Image& picture, int transparent, int mirrored) {
  const Image* image = &picture;
  int x0, x1, y0, y1;
  if (!MappedBox(x, y, px, py, sx, sy, angle, image->width, image->height, mirrored, x0, x1, y0, y1))
    return;
  x0 = std::max(x0, clip.left), x1 = std::min(x1, clip.right);
  y0 = std::max(y0, clip.top), y1 = std::min(y1, clip.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  const double c = std::cos(angle), s = std::sin(angle);
  const double mirror = mirrored ? -1.0 : 1.0;
  const bool axis_aligned = angle == 0.0;
  if (axis_aligned) {
    // Source column per screen column and source row per screen row, once.
    int columns[kScreenW];
    for (int X = x0; X < x1; ++X) {
      double u = mirror * ((X + 0.5 - x) / sx) + px;
      columns[X] = u >= 0 && u < image->width ? int(u) : -1;
    }
    if (transparent && !mirrored && sx > 0) {
      // Columns grow with X: each visible run of a source row covers one
      // stretch of screen columns, found once per source column.
      // The picture spans screen columns [lead, tail); first_x[u] is the
      // first of them showing source column u or beyond.
      int lead = x0;
      while (lead < x1 && columns[lead] < 0) ++lead;
      int tail = lead;
      while (tail < x1 && columns[tail] >= 0) ++tail;
      std::vector<int>& first_x = ScratchColumns(image->width + 1);
      for (int u = 0, X = lead; u <= image->width; ++u) {
        while (X < tail && columns[X] < u) ++X;
        first_x[size_t(u)] = X;
      }
      for (int Y = y0; Y < y1; ++Y) {
        double v = (Y + 0.5 - y) / sy + py;
        if (!(v >= 0 && v < image->height)) continue;
        const int row = int(v);
        const uint32_t* src = image->pixels.data() + size_t(row) * image->width;
        uint32_t* dst = back_buffer + Y * kScreenW;
        for (uint32_t r = image->row_first_run[row]; r < image->row_first_run[row + 1]; ++r) {
          const Image::Run& run = image->runs[r];
          const int b = first_x[size_t(run.begin)], e = first_x[size_t(run.end)];
          if (run.opaque && blend_mode == kBlendNone) {
            for (int X2 = b; X2 < e; ++X2) dst[X2] = src[columns[X2]] & 0xFFFFFFu;
          } else {
            for (int X2 = b; X2 < e; ++X2) MixPixel(dst[X2], src[columns[X2]], int(src[columns[X2]] >> 24));
          }
        }
      }
      return;
    }
    for (int Y = y0; Y < y1; ++Y) {
      double v = (Y + 0.5 - y) / sy + py;
      if (!(v >= 0 && v < image->height)) continue;
      const uint32_t* src = image->pixels.data() + size_t(int(v)) * image->width;
      uint32_t* dst = back_buffer + Y * kScreenW;
      for (int X = x0; X < x1; ++X)
        if (columns[X] >= 0) Plot(dst[X], src[columns[X]], transparent);
    }
    return;
  }
  for (int Y = y0; Y < y1; ++Y) {
    uint32_t* dst = back_buffer + Y * kScreenW;
    double dy = Y + 0.5 - y;
    for (int X = x0; X < x1; ++X) {
      double dx = X + 0.5 - x;
      // Turn back by -angle, then undo the scales.
      double qx = dx * c + dy * s, qy = -dx * s + dy * c;
      double u = mirror * (qx / sx) + px, v = qy / sy + py;
      if (u >= 0 && v >= 0 && u < image->width && v < image->height)
        Plot(dst[X], image->pixels[size_t(int(v)) * image->width + int(u)], transparent);
    }
  }
}

const Image* FindImage(int handle) {
  if (handle < 0 || size_t(handle) >= images.size() || images[size_t(handle)].width == 0)
    return nullptr;
  return &images[size_t(handle)];
}

void ReleaseImages() {
  images.clear();
  picture_bytes = 0;
  colour_key = 0;
}

int SetColourKey(int red, int green, int blue) {
  colour_key = Rgb(red, green, blue);
  return 0;
}

int LoadSprite(const char* path, int /*option*/) {
  DecodedImage decoded;
  if (!LoadPngFile(path, decoded)) return -1;
  return AddImage(decoded, 0, 0, decoded.width, decoded.height);
}

int LoadSpriteSheet(const char* path, int count, int columns, int rows, int cell_width,
                    int cell_height, int* handles, int /*option*/) {
  if (handles)
    for (int i = 0; i < count; ++i) handles[i] = -1;
  DecodedImage decoded;
  if (!handles || count <= 0 || columns <= 0 || rows <= 0 || cell_width <= 0 ||
      cell_height <= 0 || count > columns * rows || !LoadPngFile(path, decoded) ||
      decoded.width < columns * cell_width || decoded.height < rows * cell_height)
    return -1;
  for (int i = 0; i < count; ++i)
    handles[i] = AddImage(decoded, (i % columns) * cell_width, (i / columns) * cell_height,
                          cell_width, cell_height);
  return 0;
}

void RasterSprite(int x, int y, const Image& picture, int transparent) {
  const Image* image = &picture;
  int v0 = std::max(0, clip.top - y), v1 = std::min(image->height, clip.bottom - y);
  int u_min = std::max(0, clip.left - x), u_max = std::min(image->width, clip.right - x);
  if (!transparent) {
    for (int v = v0; v < v1; ++v)
      for (int u = u_min; u < u_max; ++u)
        MixPixel(back_buffer[(y + v) * kScreenW + x + u], image->pixels[size_t(v) * image->width + u], 255);
    return;
  }
  // Only the runs of visible pixels are visited; opaque runs under no
  // blending are plain row copies.
  const int strength = blend_parameter;
  for (int v = v0; v < v1; ++v) {
    const size_t row = size_t(v) * image->width;
    const uint32_t* src = image->pixels.data() + row;
    uint32_t* dst = back_buffer + (y + v) * kScreenW + x;
    for (uint32_t r = image->row_first_run[v]; r < image->row_first_run[v + 1]; ++r) {
      const Image::Run& run = image->runs[r];
      int b = std::max<int>(run.begin, u_min), e = std::min<int>(run.end, u_max);
      if (b >= e) continue;
      if (!run.opaque) {
        for (int u = b; u < e; ++u) MixPixel(dst[u], src[u], int(src[u] >> 24));
      } else if (blend_mode == kBlendNone) {
        CopyRun(dst + b, src + b, e - b);
      } else if (blend_mode == kBlendAlpha) {
        AlphaRun(dst + b, src + b, e - b, strength);
      } else {
        AddRun(dst + b, src + b, e - b, strength);
      }
    }
  }
}
