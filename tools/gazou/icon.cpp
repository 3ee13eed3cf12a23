// The application icon: the hero standing on the grass under a night sky,
// drawn once at 32 x 32 from his own walk cell and made in every size the
// desktop asks for. Whole and half-way multiples keep his pixels hard, as
// the game draws him at 1.5 times; the 16-pixel one averages 2 x 2 blocks.
#include "painters.h"

#include <algorithm>

namespace art {

namespace {
Image Badge(const Palette& p, const Image& hero, Rgb key) {
    constexpr int kSize = 32, kGround = 24;
    Image badge(kSize, kSize, p["night"]);
    for (int y = 0; y < kGround; ++y)
        badge.FillRect(0, y, kSize, 1, Mix(p["deep_night"], p["dusk"], y * 256 / kGround));
    badge.FillRect(0, kGround, kSize, kSize - kGround, p["grass"]);
    badge.FillRect(0, kGround, kSize, 1, p["grass_light"]);
    badge.Set(6, 4, p["gold_pale"]), badge.Set(25, 7, p["steel_light"]), badge.Set(12, 9, p["steel"]);

    // The hero's visible pixels, standing with his feet on the grass.
    int x0 = kSize, x1 = -1, y1 = -1;
    for (int y = 0; y < hero.height; ++y)
        for (int x = 0; x < hero.width; ++x)
            if (hero.At(x, y) != key) x0 = std::min(x0, x), x1 = std::max(x1, x), y1 = std::max(y1, y);
    const int dx = (kSize - (x1 - x0 + 1)) / 2 - x0, dy = kGround + 3 - y1;
    badge.Blit(hero, dx, dy, key);

    for (int i = 0; i < kSize; ++i) {
        badge.Set(i, 0, p["ink"]), badge.Set(i, kSize - 1, p["ink"]);
        badge.Set(0, i, p["ink"]), badge.Set(kSize - 1, i, p["ink"]);
    }
    return badge;
}

Image Resize(const Image& src, int size) {
    Image out(size, size, 0);
    if (size < src.width) {
        const int f = src.width / size;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                int r = 0, g = 0, b = 0;
                for (int j = 0; j < f; ++j)
                    for (int i = 0; i < f; ++i) {
                        const Rgb c = src.At(x * f + i, y * f + j);
                        r += Red(c), g += Green(c), b += Blue(c);
                    }
                const int n = f * f;
                out.Set(x, y, MakeRgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n));
            }
        return out;
    }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) out.Set(x, y, src.At(x * src.width / size, y * src.height / size));
    return out;
}
}  // namespace

std::vector<std::pair<int, Image>> PaintIcons(const Palette& p, const Image& hero_cell, Rgb key) {
    const Image badge = Badge(p, hero_cell, key);
    std::vector<std::pair<int, Image>> icons;
    for (int size : {16, 32, 48, 64, 128, 256}) icons.emplace_back(size, Resize(badge, size));
    return icons;
}

}  // namespace art
