// Framed panels: the menu plaques, the shop rows, the help page, the
// conversation box and the pause panel all share one gold frame with cut
// corners and blue gems, over a dark night-blue ground that white text
// reads on, and that still reads when the game adds it again as a highlight.
#include <algorithm>

#include "painters.h"

namespace art {

namespace {

constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
constexpr int kFrameWidth = 6;

// How deep a pixel lies inside the panel's cut-corner outline (0 on the
// outermost ring, negative outside), and which way the nearest edge faces:
// true for the lit top and left edges.
int Depth(const PanelShape& s, int x, int y, bool* lit) {
    const int l = x - s.left, t = y - s.top, r = s.right - 1 - x, b = s.bottom - 1 - y;
    int d = std::min({l, t, r, b});
    bool is_lit = d == l || d == t;
    // The cut corners: a 45-degree edge whose depth grows one step per two
    // pixels of the diagonal, which keeps the ring's width even.
    const int corners[4] = {l + t - s.corner, r + t - s.corner, l + b - s.corner, r + b - s.corner};
    for (int k = 0; k < 4; ++k) {
        const int dc = corners[k] >= 0 ? corners[k] * 2 / 3 : corners[k];
        if (dc < d) {
            d = dc;
            // The two upper cuts catch the light, the two lower ones do not.
            is_lit = k < 2;
        }
    }
    if (lit) *lit = is_lit;
    return d;
}

// A small blue gem set in gold, drawn centred on (cx, cy).
void Gem(Image& img, const Palette& p, int cx, int cy) {
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx) {
            const int m = std::abs(dx) + std::abs(dy);
            if (m > 5) continue;
            Rgb c = m == 5 ? p["ink"] : m == 4 ? p["gold_dark"] : m == 3 ? p["gold_light"] : p["slime"];
            if (m <= 2 && dx + dy < 0) c = p["slime_light"];
            if (dx == -1 && dy == -1) c = p["slime_pale"];
            if (m <= 2 && dx + dy > 1) c = p["slime_dark"];
            img.Set(cx + dx, cy + dy, c);
        }
}

void Rule(Image& img, const Palette& p, int x0, int x1, int y) {
    img.FillRect(x0, y - 1, x1 - x0, 1, p["gold_dark"]);
    img.FillRect(x0, y, x1 - x0, 1, p["gold_light"]);
    img.FillRect(x0, y + 1, x1 - x0, 1, p["gold_dark"]);
    Gem(img, p, (x0 + x1) / 2, y);
}

}  // namespace

Image PaintPanelFrame(const Palette& p, const PanelShape& s, Rgb key) {
    Image img(s.width, s.height, key);
    // From the outside in: dark rim, gold bevel (lit top-left, shaded
    // bottom-right), a bright gold line, dark inner rim.
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            bool lit = false;
            const int d = Depth(s, x, y, &lit);
            if (d < 0 || d >= kFrameWidth) continue;
            Rgb c;
            switch (d) {
                case 0: c = p["ink"]; break;
                case 1: c = lit ? p["gold_light"] : p["gold"]; break;
                case 2: c = lit ? p["gold_pale"] : p["gold"]; break;
                case 3: c = p["gold"]; break;
                case 4: c = lit ? p["gold_dark"] : p["gold_light"]; break;
                default: c = p["ink"]; break;
            }
            img.Set(x, y, c);
        }
    // Gems at the four corners, sitting on the cut edges.
    const int inset = s.corner / 2 + 2;
    Gem(img, p, s.left + inset, s.top + inset);
    Gem(img, p, s.right - 1 - inset, s.top + inset);
    Gem(img, p, s.left + inset, s.bottom - 1 - inset);
    Gem(img, p, s.right - 1 - inset, s.bottom - 1 - inset);
    if (s.heading_rule) Rule(img, p, s.left + 28, s.right - 28, s.rule_y);
    if (s.icon_socket) {
        const int x0 = kSocketCentreX - kSocketSize / 2, y0 = kSocketCentreY - kSocketSize / 2;
        for (int y = y0; y < y0 + kSocketSize; ++y)
            for (int x = x0; x < x0 + kSocketSize; ++x) {
                const int d = std::min({x - x0, y - y0, x0 + kSocketSize - 1 - x, y0 + kSocketSize - 1 - y});
                if (d == 0) img.Set(x, y, p["gold_dark"]);
                else if (d == 1) img.Set(x, y, (x - x0 < 2 || y - y0 < 2) ? p["ink"] : p["gold"]);
            }
        // Little studs where the socket meets the frame.
        Gem(img, p, x0 + kSocketSize + 10, kSocketCentreY);
    }
    return img;
}

Image PaintPanelBack(const Palette& p, const PanelShape& s, Rgb key) {
    Image img(s.width, s.height, key);
    const Rgb top = p["night"], bottom = p["deep_night"], line = p["night_line"];
    const int span = std::max(1, s.bottom - s.top);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // Start under the frame's rim so no gap shows between the two.
            if (Depth(s, x, y, nullptr) < 2) continue;
            // A dithered fall from night blue to deep night, and a faint
            // diamond lattice like a quilted cloth.
            const int t = (y - s.top) * 16 / span;
            Rgb c = t > kBayer[y & 3][x & 3] ? bottom : top;
            const int u = (x - s.left) + (y - s.top), v = (x - s.left) - (y - s.top) + 4096;
            if (u % 24 == 0 || v % 24 == 0) c = line;
            img.Set(x, y, c);
        }
    if (s.icon_socket) {
        const int x0 = kSocketCentreX - kSocketSize / 2, y0 = kSocketCentreY - kSocketSize / 2;
        img.FillRect(x0 + 2, y0 + 2, kSocketSize - 4, kSocketSize - 4, p["deep_night"]);
    }
    return img;
}

}  // namespace art
