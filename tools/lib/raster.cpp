/*
 * Implements the Image drawing operations and PNG input and output through libpng. Drawing clips
 * to the canvas, either through Set or through explicit bounds, so shapes may hang off the edges.
 * WritePng builds a sorted colour index first and hands it to WriteRows, which does all libpng
 * work under its error jump and picks an indexed or RGB layout by colour count. ReadPng uses
 * libpng's simplified API to get RGBA, then splits off the alpha.
 */
#include "raster.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace art {

Rgb Mix(Rgb a, Rgb b, int t) {
    t = std::clamp(t, 0, 256);
    // Rounded fixed-point blend: with t = 128, mixing 0 and 255 gives (0 * 128 + 255 * 128 + 128)
    // >> 8 = 128.
    auto ch = [t](int x, int y) { return (x * (256 - t) + y * t + 128) >> 8; };
    return MakeRgb(ch(Red(a), Red(b)), ch(Green(a), Green(b)), ch(Blue(a), Blue(b)));
}

void Image::FillRect(int x, int y, int w, int h, Rgb c) {
    // Both ranges are clamped to the canvas, so a partly outside rectangle draws only its visible
    // part, and a w or h of zero or less draws nothing.
    for (int j = std::max(0, y); j < std::min(height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width, x + w); ++i) pixels[std::size_t(j) * width + i] = c;
}

void Image::FillCircle(int cx, int cy, int r, Rgb c) { FillEllipse(cx, cy, r, r, c); }

void Image::FillEllipse(int cx, int cy, int rx, int ry, Rgb c) {
    // Pixel centres inside the ellipse ((x/rx)^2 + (y/ry)^2 <= 1), in integers.
    const long long rx2 = 1LL * rx * rx, ry2 = 1LL * ry * ry;
    // The (rx2 + ry2) / 4 slack widens the test: for r = 1 the bound is 1, so the four side pixels
    // pass but a corner (score 2) fails, giving a five-pixel plus.
    for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx)
            if (1LL * dx * dx * ry2 + 1LL * dy * dy * rx2 <= rx2 * ry2 + (rx2 + ry2) / 4) Set(cx + dx, cy + dy, c);
}

void Image::Blit(const Image& src, int x, int y, Rgb key) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i) {
            Rgb c = src.At(i, j);
            if (c != key) Set(x + i, y + j, c);
        }
}

void Image::BlitScaled(const Image& src, int x, int y, int scale, Rgb key) {
    // Each destination pixel samples src at (i / scale, j / scale), so every source pixel becomes
    // a scale by scale block; the key test uses the source colour.
    for (int j = 0; j < src.height * scale; ++j)
        for (int i = 0; i < src.width * scale; ++i) {
            Rgb c = src.At(i / scale, j / scale);
            if (c != key) Set(x + i, y + j, c);
        }
}

Image Image::Crop(int x, int y, int w, int h) const {
    // Parts of the crop that fall outside this image stay 0.
    Image out(w, h, 0);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (Inside(x + i, y + j)) out.Set(i, j, At(x + i, y + j));
    return out;
}

void Image::Replace(Rgb from, Rgb to) { std::replace(pixels.begin(), pixels.end(), from, to); }

namespace {

// Everything between libpng's setjmp and the last row lives here, apart
// from the caller's locals, so a longjmp on error clobbers nothing.
bool WriteRows(png_structp png, png_infop info, FILE* file, const Image& image, const std::map<Rgb, int>& index) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    std::vector<png_byte> row;
    if (index.size() <= 256) {
        // Smallest palette bit depth for the colour count, e.g. 3 colours need depth 2 and 17 need
        // depth 8.
        const int depth = index.size() <= 2 ? 1 : index.size() <= 4 ? 2 : index.size() <= 16 ? 4 : 8;
        png_set_IHDR(png, info, image.width, image.height, depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        std::vector<png_color> palette;
        for (const auto& [c, i] : index) palette.push_back({png_byte(Red(c)), png_byte(Green(c)), png_byte(Blue(c))});
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
        png_set_filter(png, 0, PNG_FILTER_NONE);
        png_write_info(png, info);
        // Packing lets each row buffer hold one index per byte while libpng stores them in
        // depth-bit fields.
        png_set_packing(png);
        row.resize(image.width);
        for (int y = 0; y < image.height; ++y) {
            // index.at cannot miss here: with 256 colours or fewer, the scan in WritePng never
            // broke early, so every pixel colour is in the map.
            for (int x = 0; x < image.width; ++x) row[x] = png_byte(index.at(image.At(x, y)));
            png_write_row(png, row.data());
        }
    } else {
        png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        row.resize(std::size_t(image.width) * 3);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                Rgb c = image.At(x, y);
                row[x * 3] = png_byte(Red(c));
                row[x * 3 + 1] = png_byte(Green(c));
                row[x * 3 + 2] = png_byte(Blue(c));
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const Image& image) {
    // Colours in ascending order make the palette, and so the bytes, stable.
    std::map<Rgb, int> index;
    // The scan stops once 257 distinct colours are found, which is already enough to choose RGB
    // output.
    for (Rgb c : image.pixels) {
        index.emplace(c, 0);
        if (index.size() > 256) break;
    }
    int n = 0;
    // Indices follow the map's ascending order, matching the order in which WriteRows builds the
    // palette.
    for (auto& entry : index) entry.second = n++;

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Both libpng structs are destroyed whatever WriteRows returns, and the file is closed after
    // them.
    const bool written = WriteRows(png, info, file, image, index);
    png_destroy_write_struct(&png, &info);
    // fclose can still fail while flushing buffered bytes, so success needs both the close and the
    // rows.
    return std::fclose(file) == 0 && written;
}

bool ReadPng(const std::string& path, Image& image, std::vector<std::uint8_t>* alpha_out) {
    png_image pi{};
    pi.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&pi, path.c_str())) return false;
    pi.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE reads the format just set, so the buffer holds 4 bytes per pixel.
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(pi));
    if (!png_image_finish_read(&pi, nullptr, buffer.data(), 0, nullptr)) {
        png_image_free(&pi);
        return false;
    }
    image = Image(int(pi.width), int(pi.height), 0);
    if (alpha_out) alpha_out->assign(image.pixels.size(), 255);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        // A row stride of 0 means rows are packed at their natural length, so pixel i starts at
        // byte 4 * i.
        image.pixels[i] = MakeRgb(buffer[i * 4], buffer[i * 4 + 1], buffer[i * 4 + 2]);
        if (alpha_out) (*alpha_out)[i] = buffer[i * 4 + 3];
    }
    return true;
}

}  // namespace art
