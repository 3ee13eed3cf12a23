// The sword's slash (attack_effect.png): eight 120 x 120 cells on black.
// The game stretches a cell over the attack zone, whose right edge is the
// hero and which reaches as far above his hand as below it, so the slash is
// a crescent opening to the right: it sweeps from the top of the cell over
// the left side to the bottom, then breaks up into sparks. The game shrinks
// it to 20 x 50 pixels at the smallest, so the crescent is drawn thick.
#include <cmath>
#include <vector>

#include "painters.h"

namespace art {

namespace {

constexpr int kCell = 120;
constexpr double kPi = 3.14159265358979323846;

struct Step {
    double tail, lead;  // swept angles in degrees: 0 is the top, 90 the left, 180 the bottom
    double thickness;   // the crescent's deepest part, as a share of the radius
    bool core;          // the white-hot middle still shows
    int sparks;
};

// Cell 0 is a glint on the blade as the swing starts; cells 1 to 4 sweep,
// cells 5 to 7 fade.
constexpr Step kSteps[8] = {
    {0, 0, 0, false, 0},         {0, 50, 0.20, true, 0},     {0, 100, 0.28, true, 0},
    {8, 150, 0.34, true, 1},     {20, 180, 0.38, true, 2},   {60, 180, 0.30, true, 3},
    {115, 180, 0.20, false, 5},  {180, 180, 0, false, 7},
};

void Spark(Image& img, int x, int y, int size, Rgb core, Rgb glow) {
    for (int k = -size; k <= size; ++k) {
        img.Set(x + k, y, glow);
        img.Set(x, y + k, glow);
    }
    img.Set(x, y, core);
    img.Set(x - 1, y, core);
    img.Set(x + 1, y, core);
    img.Set(x, y - 1, core);
    img.Set(x, y + 1, core);
}

// Closes any pinhole of key colour that a spark leaves against the
// crescent: inside the slash nothing should be see-through.
void FillHoles(Image& img, int x0, Rgb key, Rgb fill) {
    std::vector<char> outside(kCell * kCell, 0);
    std::vector<int> todo;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kCell || y >= kCell || outside[y * kCell + x] || img.At(x0 + x, y) != key) return;
        outside[y * kCell + x] = 1;
        todo.push_back(y * kCell + x);
    };
    for (int k = 0; k < kCell; ++k) visit(k, 0), visit(k, kCell - 1), visit(0, k), visit(kCell - 1, k);
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        const int x = at % kCell, y = at / kCell;
        visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
    }
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (img.At(x0 + x, y) == key && !outside[y * kCell + x]) img.Set(x0 + x, y, fill);
}

}  // namespace

Image PaintSlash(const Palette& p) {
    const Rgb key = p["key_black"];
    const Rgb core = p["slash_core"], glow = p["slash_glow"], edge = p["slash_edge"];
    Image img(kCell * 8, kCell, key);
    // The crescent's centre: the right edge, level with the hero's hand.
    const double cx = 114, cy = 60, rx = 106, ry = 56;
    for (int cell = 0; cell < 8; ++cell) {
        const Step& s = kSteps[cell];
        const int ox = cell * kCell;
        if (s.thickness > 0) {
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                    const double r = std::sqrt(dx * dx + dy * dy);
                    const double angle = std::atan2(-dx, -dy) * 180 / kPi;
                    if (angle < s.tail || angle > s.lead || r > 1.0) continue;
                    // Thickest just behind the leading edge, thin at both ends.
                    const double along = (angle - s.tail) / std::max(1.0, s.lead - s.tail);
                    const double shape = std::sin(kPi * std::pow(along, 0.7));
                    const double depth = (1.0 - r) / (s.thickness * shape + 1e-9);
                    if (depth > 1.0) continue;
                    Rgb c = depth < 0.16 ? edge : depth < 0.55 ? (s.core ? core : glow) : depth < 0.85 ? glow : edge;
                    img.Set(ox + x, y, c);
                }
            // Thin trailing streaks just outside the crescent.
            for (int k = 0; k < 3; ++k) {
                const double rr = 1.04 + 0.04 * k;
                const double from = s.tail + (s.lead - s.tail) * (0.25 + 0.2 * k), to = s.lead - 6 - 8 * k;
                for (double a = from; a < to; a += 0.25) {
                    const double rad = a * kPi / 180;
                    const int x = int(std::floor(cx - std::sin(rad) * rr * rx));
                    const int y = int(std::floor(cy - std::cos(rad) * rr * ry));
                    if (x >= 0 && x < kCell && y >= 0 && y < kCell) img.Set(ox + x, y, k == 0 ? glow : edge);
                }
            }
        }
        // Sparks scattered along the arc as it breaks up.
        const double spark_angles[7] = {30, 75, 120, 160, 52, 98, 140};
        for (int k = 0; k < s.sparks; ++k) {
            const double rad = spark_angles[k] * kPi / 180;
            const double rr = 0.9 - 0.06 * (k % 3) - 0.04 * (cell - 3);
            const int x = int(cx - std::sin(rad) * rr * rx), y = int(cy - std::cos(rad) * rr * ry);
            Spark(img, ox + x, y, cell >= 6 ? 5 : 4, core, glow);
        }
        if (cell == 0) {
            Spark(img, ox + 108, 10, 6, core, glow);
            Spark(img, ox + 98, 20, 3, core, edge);
        }
        FillHoles(img, ox, key, edge);
    }
    return img;
}

}  // namespace art
