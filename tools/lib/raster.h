// A plain RGB canvas for building the game's pictures, with the few drawing
// operations the painters need. Colours are 0xRRGGBB; there is no alpha:
// every picture shows its transparent parts in its colour key.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace art {

using Rgb = std::uint32_t;

constexpr Rgb MakeRgb(int r, int g, int b) {
    return (Rgb(r & 255) << 16) | (Rgb(g & 255) << 8) | Rgb(b & 255);
}
constexpr int Red(Rgb c) { return int(c >> 16) & 255; }
constexpr int Green(Rgb c) { return int(c >> 8) & 255; }
constexpr int Blue(Rgb c) { return int(c) & 255; }

// Mixes a and b: t = 0 gives a, t = 256 gives b (integer maths, so the
// result is the same on every machine).
Rgb Mix(Rgb a, Rgb b, int t);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Image() = default;
    Image(int w, int h, Rgb fill) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    void Set(int x, int y, Rgb c) {
        if (Inside(x, y)) pixels[std::size_t(y) * width + x] = c;
    }
    void FillRect(int x, int y, int w, int h, Rgb c);
    void FillCircle(int cx, int cy, int r, Rgb c);
    void FillEllipse(int cx, int cy, int rx, int ry, Rgb c);
    // Copies src onto this image at (x, y), skipping src pixels equal to key.
    void Blit(const Image& src, int x, int y, Rgb key);
    void BlitScaled(const Image& src, int x, int y, int scale, Rgb key);
    Image Crop(int x, int y, int w, int h) const;
    // Replaces every pixel of colour from with to.
    void Replace(Rgb from, Rgb to);
};

// Writes a PNG with no time or text chunks, so the same pixels always give
// the same bytes: an indexed image when 256 colours or fewer are used,
// otherwise 8-bit RGB. Returns false when the file cannot be written.
bool WritePng(const std::string& path, const Image& image);

// Reads any PNG libpng understands into RGB (alpha is dropped; alpha_out,
// when given, receives each pixel's alpha). Returns false on failure.
bool ReadPng(const std::string& path, Image& image, std::vector<std::uint8_t>* alpha_out = nullptr);

}  // namespace art
