// The battle field: a grass meadow (kusa1.png) and, drawn over it, the edge
// of the forest along the top with the castle in the top-right corner
// (mori3.png). Play happens below y = 128, so the forest stays above it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "noise.h"
#include "painters.h"

namespace art {

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr std::uint32_t kGrassSeed = 1201;
constexpr std::uint32_t kForestSeed = 3307;

// 4 x 4 ordered dither thresholds, 0..15.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// A small stamp: rows of characters, '.' empty, digits index a colour list.
void Stamp(Image& img, int x, int y, const std::vector<const char*>& rows, const std::vector<Rgb>& colours) {
    for (int j = 0; j < int(rows.size()); ++j)
        for (int i = 0; rows[j][i]; ++i)
            if (rows[j][i] != '.') img.Set(x + i, y + j, colours[rows[j][i] - '0']);
}

}  // namespace

Image PaintGrass(const Palette& p) {
    const Rgb shades[5] = {p["grass_deep"], p["grass"], p["grass_mid"], p["grass_light"], p["grass_tip"]};
    Image img(kWidth, kHeight, shades[1]);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Broad soft patches, with dithered borders between two shades;
            // the brightest spots get a third.
            int v = (ValueNoise(x, y, 96, kGrassSeed) * 3 + ValueNoise(x, y, 28, kGrassSeed + 1)) / 4;
            // The forest's shade darkens the meadow towards the top.
            if (y < 180) v -= (180 - y) * 5 / 4;
            const int threshold = kBayer[y & 3][x & 3] * 8 + 4;  // 4..124
            int level = 1;
            if (v < 40) level = 0;
            else if (v < 40 + 128 && (v - 40) < threshold) level = 0;
            if (v - 40 < -64 || (v < 40 && (40 - v) * 2 > threshold)) level = -1;
            if (v > 170 && (v - 170) * 3 > threshold) level = 2;
            img.Set(x, y, level < 0 ? shades[0] : shades[level + 1]);
        }

    Dice dice(kGrassSeed);
    // Tufts of grass blades.
    const std::vector<std::vector<const char*>> tufts = {
        {".1.1.", "1.1.1", ".000."},
        {"1...1", ".1.1.", ".101.", "..0.."},
        {".1.", "101", "000"},
        {"..1..", "1.1.1", ".1.1.", ".000."},
    };
    for (int n = 0; n < 1400; ++n) {
        const int x = dice.Below(kWidth), y = 120 + dice.Below(kHeight - 120);
        const auto& t = tufts[dice.Below(int(tufts.size()))];
        const bool bright = dice.Below(3) == 0;
        Stamp(img, x, y, t, {shades[0], bright ? shades[4] : shades[3]});
    }
    // Single blades everywhere: a lit tip over a dark root.
    for (int n = 0; n < 9000; ++n) {
        const int x = dice.Below(kWidth), y = dice.Below(kHeight);
        const Rgb under = img.At(x, y);
        const Rgb tip = under == shades[0] ? shades[1] : under == shades[1] ? shades[2] : shades[3];
        img.Set(x, y, tip);
        img.Set(x, y + 1, under == shades[0] ? shades[0] : shades[0]);
    }
    // Clusters of little flowers, kept away from the middle of the field.
    const Rgb petals[3] = {p["flower_white"], p["flower_yellow"], p["flower_pink"]};
    for (int cluster = 0; cluster < 26; ++cluster) {
        const int cx = dice.Below(kWidth), cy = 150 + dice.Below(kHeight - 170);
        const Rgb petal = petals[dice.Below(3)];
        const int count = dice.Between(3, 7);
        for (int k = 0; k < count; ++k) {
            const int x = cx + dice.Between(-14, 14), y = cy + dice.Between(-9, 9);
            Stamp(img, x, y, {".1.", "121", ".1.", ".0."}, {shades[0], petal, p["gold"]});
        }
    }
    // A few pebbles.
    for (int n = 0; n < 60; ++n) {
        const int x = dice.Below(kWidth), y = 140 + dice.Below(kHeight - 140);
        Stamp(img, x, y, {".11", "122", ".0."}, {shades[0], p["stone_light"], p["stone"]});
    }
    return img;
}

namespace {

struct Tree {
    int x, base;   // trunk centre and the ground line under it
    int radius;    // crown radius
    bool pine;
};

// A round crown: a few overlapping blobs, shaded from the top-left, with a
// dark rim and speckled leaves.
void PaintRoundTree(Image& img, const Palette& p, const Tree& t, Dice& dice) {
    const int crown_y = t.base - t.radius - 14;
    // Trunk with a lit left side.
    img.FillRect(t.x - 4, crown_y, 8, t.base - crown_y, p["bark"]);
    img.FillRect(t.x + 1, crown_y, 3, t.base - crown_y, p["bark_dark"]);
    img.FillRect(t.x - 6, t.base - 2, 12, 2, p["bark_dark"]);

    struct Blob { int dx, dy, r; };
    std::vector<Blob> blobs = {{0, 0, t.radius}};
    for (int k = 0; k < 5; ++k) {
        const int r = t.radius * dice.Between(45, 70) / 100;
        blobs.push_back({dice.Between(-t.radius / 2, t.radius / 2), dice.Between(-t.radius / 2, t.radius / 3), r});
    }
    Image mask(img.width, img.height, 0);
    for (const auto& b : blobs) mask.FillCircle(t.x + b.dx, crown_y + b.dy, b.r, 1);
    const int top = crown_y - t.radius * 2, bottom = crown_y + t.radius * 2;
    for (int y = std::max(0, top); y < std::min(img.height, bottom); ++y)
        for (int x = std::max(0, t.x - t.radius * 2); x < std::min(img.width, t.x + t.radius * 2); ++x) {
            if (!mask.At(x, y)) continue;
            const bool rim = !mask.Inside(x - 1, y) || !mask.At(x - 1, y) || !mask.At(x + 1, y) ||
                             !mask.Inside(x, y - 1) || !mask.At(x, y - 1) || !mask.At(x, y + 1);
            if (rim) {
                img.Set(x, y, p["leaf_deep"]);
                continue;
            }
            // Light falls from the upper left.
            const int light = ((t.x - x) + (crown_y - y) * 2) * 128 / (t.radius * 3) + 128 +
                              int(Hash(std::uint32_t(x), std::uint32_t(y), kForestSeed) % 48) - 24;
            const int d = kBayer[y & 3][x & 3] * 6;
            Rgb c = light + d > 250 ? p["leaf_light"] : light + d > 150 ? p["leaf"] : p["leaf_dark"];
            if (light > 215 && Hash(std::uint32_t(x), std::uint32_t(y), kForestSeed + 7) % 7 == 0) c = p["leaf_shine"];
            img.Set(x, y, c);
        }
    // A few berries on some trees.
    if (dice.Below(4) == 0)
        for (int k = 0; k < 4; ++k)
            img.Set(t.x + dice.Between(-t.radius / 2, t.radius / 2), crown_y + dice.Between(-t.radius / 2, t.radius / 2),
                    p["berry"]);
}

// A fir: stacked tiers, darker and narrower towards the top.
void PaintPine(Image& img, const Palette& p, const Tree& t) {
    const int height = t.radius * 3;
    img.FillRect(t.x - 3, t.base - 12, 6, 12, p["bark"]);
    img.FillRect(t.x + 1, t.base - 12, 2, 12, p["bark_dark"]);
    const int tiers = 4;
    for (int k = 0; k < tiers; ++k) {
        const int tier_bottom = t.base - 10 - k * height / (tiers + 1);
        const int half = t.radius - k * t.radius / (tiers + 1);
        const int tier_height = height * 2 / (tiers + 1);
        for (int j = 0; j < tier_height; ++j) {
            const int y = tier_bottom - j;
            const int w = half * (tier_height - j) / tier_height;
            for (int dx = -w; dx <= w; ++dx) {
                Rgb c = dx < -w / 3 ? p["leaf"] : dx < w / 2 ? p["leaf_dark"] : p["leaf_deep"];
                if (dx == -w || dx == w || j == 0) c = p["ink"] == c ? c : p["leaf_deep"];
                img.Set(t.x + dx, y, c);
            }
        }
    }
}

// The castle in the top-right corner: a curtain wall with battlements, two
// towers with red cone roofs, lit windows and a pennant.
void PaintCastle(Image& img, const Palette& p) {
    const Rgb stone = p["stone"], dark = p["stone_dark"], light = p["stone_light"], pale = p["stone_pale"];
    auto brick_wall = [&](int x0, int y0, int w, int h) {
        img.FillRect(x0, y0, w, h, stone);
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const int row = (y - y0) / 6;
                const int offset = (row & 1) * 6;
                if ((y - y0) % 6 == 5 || (x - x0 + offset) % 12 == 0) img.Set(x, y, dark);
                else if ((y - y0) % 6 == 0) img.Set(x, y, light);
            }
        img.FillRect(x0, y0, 2, h, light);
        img.FillRect(x0 + w - 2, y0, 2, h, dark);
    };
    auto battlements = [&](int x0, int y0, int w) {
        for (int x = x0; x < x0 + w; x += 8) {
            img.FillRect(x, y0 - 6, 5, 6, stone);
            img.FillRect(x, y0 - 6, 5, 1, pale);
            img.FillRect(x + 4, y0 - 6, 1, 6, dark);
        }
    };
    auto window = [&](int x, int y, bool lit) {
        img.FillRect(x - 1, y - 1, 8, 13, dark);
        img.FillRect(x, y + 2, 6, 10, lit ? p["gold_light"] : p["ink"]);
        img.FillRect(x + 1, y, 4, 2, lit ? p["gold_light"] : p["ink"]);
        if (lit) img.FillRect(x + 3, y + 2, 3, 10, p["gold"]);
        img.FillRect(x + 2, y + 2, 1, 10, dark);
    };
    auto cone_roof = [&](int cx, int base, int half, int height) {
        for (int j = 0; j < height; ++j) {
            const int w = half * (height - j) / height + 1;
            for (int dx = -w; dx <= w; ++dx) {
                Rgb c = dx < -w / 2 ? p["roof_light"] : dx < w / 3 ? p["roof"] : p["roof_dark"];
                if (j % 5 == 0 && j > 0) c = p["roof_dark"];
                img.Set(cx + dx, base - j, c);
            }
        }
        img.FillRect(cx - half - 2, base, half * 2 + 5, 3, p["roof_dark"]);
    };
    auto pennant = [&](int x, int top) {
        img.FillRect(x, top, 2, 16, p["bark_dark"]);
        for (int j = 0; j < 7; ++j) img.FillRect(x + 2, top + 1 + j, 14 - std::abs(j - 3) * 3, 1, j < 3 ? p["cape"] : p["cape_dark"]);
        img.Set(x + 4, top + 3, p["gold_light"]);
    };

    // Curtain wall, keep and gate; everything stands on the ground at y 128.
    brick_wall(652, 84, 148, 44);
    battlements(652, 84, 148);
    brick_wall(700, 46, 64, 82);
    battlements(700, 46, 64);
    window(712, 60, true);
    window(742, 60, true);
    // Gate with a wooden door under an arch.
    img.FillEllipse(732, 108, 14, 12, dark);
    img.FillRect(718, 108, 29, 20, dark);
    img.FillEllipse(732, 109, 11, 10, p["bark"]);
    img.FillRect(721, 109, 23, 19, p["bark"]);
    for (int x = 724; x < 744; x += 5) img.FillRect(x, 100, 1, 28, p["bark_dark"]);
    img.FillRect(721, 115, 23, 2, p["ink"]);
    // Towers with pennants on their roofs.
    brick_wall(656, 48, 30, 80);
    window(668, 70, true);
    window(668, 98, false);
    cone_roof(671, 48, 18, 34);
    pennant(670, 0);
    brick_wall(772, 40, 28, 88);
    window(782, 62, true);
    cone_roof(787, 40, 16, 28);
    pennant(786, 0);
    // Banner over the gate.
    img.FillRect(726, 76, 12, 14, p["cape"]);
    img.FillRect(726, 90, 6, 3, p["cape"]);
    img.FillRect(732, 90, 6, 3, p["cape_dark"]);
    img.FillRect(730, 80, 4, 5, p["gold_light"]);
    // Grass line at the foot of the wall.
    for (int x = 652; x < 800; ++x)
        if (Hash(std::uint32_t(x), 0, kForestSeed) % 3) img.Set(x, 127, p["grass_deep"]);
}

}  // namespace

Image PaintForest(const Palette& p) {
    const Rgb key = p["key_white"];
    Image img(kWidth, kHeight, key);
    Dice dice(kForestSeed);

    // The dark depth of the wood behind the first trees.
    for (int x = 0; x < kWidth; ++x) {
        const int edge = 64 + ValueNoise(x, 0, 36, kForestSeed) / 10;
        for (int y = 0; y < edge; ++y) img.Set(x, y, (y + x) % 7 == 0 && y < edge - 6 ? p["leaf_dark"] : p["leaf_deep"]);
    }
    // Rows of trees from the back to the front; the front row's feet reach
    // the grass just above where play begins.
    std::vector<Tree> trees;
    const int rows[3][2] = {{52, 24}, {82, 22}, {112, 20}};
    for (const auto& row : rows) {
        for (int x = -10 + dice.Below(20); x < kWidth + 20; x += row[1] + dice.Below(20)) {
            const bool pine = dice.Below(3) == 0;
            trees.push_back({x, row[0] + dice.Between(-4, 6), dice.Between(row[1] - 4, row[1] + 3), pine});
        }
    }
    for (const auto& t : trees) {
        // Shadow on the ground under every tree.
        img.FillEllipse(t.x + 3, t.base, t.radius * 2 / 3 + 2, 3, p["grass_deep"]);
        if (t.pine) PaintPine(img, p, t);
        else PaintRoundTree(img, p, t, dice);
    }
    PaintCastle(img, p);
    // A few bushes in front of the tree line.
    for (int k = 0; k < 14; ++k) {
        const int x = dice.Below(640), y = 112 + dice.Below(6);
        img.FillEllipse(x, y, 8, 5, p["leaf_dark"]);
        img.FillEllipse(x - 2, y - 2, 5, 3, p["leaf"]);
        img.Set(x - 3, y - 3, p["leaf_light"]);
    }
    return img;
}

}  // namespace art
