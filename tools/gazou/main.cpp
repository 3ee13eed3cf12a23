// paint_gazou: builds every picture of the game into one folder.
//
//   paint_gazou ASSETS_DIR OUT_DIR [--sheet SHEET.png] [--icons ICON_DIR]
//   paint_gazou --zoom IN.png X Y W H SCALE OUT.png   (a close-up for checking art)
//   paint_gazou --over BASE.png TOP.png RRGGBB X Y OUT.png   (TOP over BASE, keyed)
//
// ASSETS_DIR holds palette.txt and the pixel-art sources (*.txt); the large
// pictures are drawn by code (field.cpp, panels.cpp, slash.cpp). ICON_DIR
// receives the application icon as hicolor/NxN/apps/<kIconName>.png.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "painters.h"
#include "palette.h"
#include "sprite_text.h"
#include "tiny_font.h"

namespace fs = std::filesystem;
using namespace art;

namespace {
constexpr char kIconName[] = "net.verminasaga.VerminaSaga.png";

struct Picture {
    std::string file;
    Image image;
    Rgb key;
    int sheet_scale;  // in the contact sheet: >0 enlarges, <0 shrinks
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "paint_gazou: %s\n", message.c_str());
    std::exit(1);
}

// The framed panels: where the game draws them sets their shapes.
void AddPanels(const Palette& p, std::vector<Picture>& out) {
    struct Pair {
        const char* frame;
        const char* back;
        const char* back_key;
        PanelShape shape;
        int sheet_scale;
    };
    const Pair pairs[] = {
        // A main-menu entry: five plaques stacked 110 pixels apart.
        {"huti.png", "huti_haikei.png", "key_black", {800, 110, 16, 4, 784, 106, 12, false, 0, false}, -2},
        // A shop row, 96 pixels apart, with a socket for the upgrade's icon.
        {"huti1.png", "huti_haikei1.png", "key_black", {800, 96, 4, 3, 796, 93, 10, false, 0, true}, -2},
        // The help and status page, drawn 4 pixels below the top.
        {"huti2.png", "huti_haikei2.png", "key_black", {800, 592, 8, 4, 792, 588, 20, false, 0, false}, -2},
        // The conversation box along the bottom of the field (y 376 to 600).
        {"kaiwa_huti.png", "kaiwa_haikei.png", "key_blue", {800, 224, 6, 6, 794, 220, 14, false, 0, false}, -2},
        // The pause panel, with a rule under its heading.
        {"pose_huti.png", "pose_huti_haikei.png", "key_green", {256, 300, 0, 0, 256, 300, 16, true, 62, false}, 1},
    };
    for (const auto& pair : pairs) {
        out.push_back({pair.frame, PaintPanelFrame(p, pair.shape, p["key_black"]), p["key_black"], pair.sheet_scale});
        out.push_back({pair.back, PaintPanelBack(p, pair.shape, p[pair.back_key]), p[pair.back_key], pair.sheet_scale});
    }
}

// Draws every picture on a checkerboard (so the transparent parts show)
// with its name and size underneath.
Image ContactSheet(const Palette& p, const std::vector<Picture>& pictures) {
    constexpr int kWidth = 1680, kMargin = 16, kLabel = 22;
    struct Placed {
        const Picture* picture;
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    int x = kMargin, y = 56, shelf = 0;
    for (const auto& pic : pictures) {
        const int s = pic.sheet_scale;
        const int w = s > 0 ? pic.image.width * s : pic.image.width / -s;
        const int h = s > 0 ? pic.image.height * s : pic.image.height / -s;
        const int needed = std::max(w, TinyTextWidth(pic.file + " 000x000", 2));
        if (x + needed > kWidth - kMargin) {
            x = kMargin;
            y += shelf + kLabel + kMargin;
            shelf = 0;
        }
        placed.push_back({&pic, x, y, w, h});
        x += needed + kMargin;
        shelf = std::max(shelf, h);
    }
    const int height = y + shelf + kLabel + kMargin;
    Image sheet(kWidth, height, p["night"]);
    DrawTinyText(sheet, kMargin, 16, "verminasaga - gazou", p["gold_light"], 3);
    const Rgb light = p["stone_pale"], dark = p["stone_light"];
    for (const auto& pl : placed) {
        const Image& src = pl.picture->image;
        const int s = pl.picture->sheet_scale;
        for (int j = 0; j < pl.h; ++j)
            for (int i = 0; i < pl.w; ++i) {
                const Rgb board = ((i / 8 + j / 8) & 1) ? light : dark;
                if (s > 0) {
                    const Rgb c = src.At(i / s, j / s);
                    sheet.Set(pl.x + i, pl.y + j, c == pl.picture->key ? board : c);
                    continue;
                }
                // Shrunk pictures average their visible pixels, so dithering
                // reads as the shade it stands for.
                int r = 0, g = 0, b = 0, n = 0;
                for (int dv = 0; dv < -s; ++dv)
                    for (int du = 0; du < -s; ++du) {
                        const Rgb c = src.At(i * -s + du, j * -s + dv);
                        if (c == pl.picture->key) continue;
                        r += Red(c), g += Green(c), b += Blue(c), ++n;
                    }
                sheet.Set(pl.x + i, pl.y + j, n * 2 < s * s ? board : MakeRgb(r / n, g / n, b / n));
            }
        const std::string label =
            pl.picture->file + " " + std::to_string(src.width) + "x" + std::to_string(src.height);
        DrawTinyText(sheet, pl.x, pl.y + pl.h + 5, label, p["steel_light"], 2);
    }
    return sheet;
}

int Zoom(int argc, char** argv) {
    if (argc != 9) Fail("usage: paint_gazou --zoom IN.png X Y W H SCALE OUT.png");
    Image in;
    if (!ReadPng(argv[2], in)) Fail(std::string("cannot read ") + argv[2]);
    const Image part = in.Crop(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    const int scale = std::atoi(argv[7]);
    Image out(part.width * scale, part.height * scale, 0);
    out.BlitScaled(part, 0, 0, scale, 0x1000000);
    if (!WritePng(argv[8], out)) Fail(std::string("cannot write ") + argv[8]);
    return 0;
}

int Over(int argc, char** argv) {
    if (argc != 8) Fail("usage: paint_gazou --over BASE.png TOP.png RRGGBB X Y OUT.png");
    Image base, top;
    if (!ReadPng(argv[2], base) || !ReadPng(argv[3], top)) Fail("cannot read the pictures");
    base.Blit(top, std::atoi(argv[5]), std::atoi(argv[6]), Rgb(std::strtoul(argv[4], nullptr, 16)));
    if (!WritePng(argv[7], base)) Fail(std::string("cannot write ") + argv[7]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--zoom") return Zoom(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "--over") return Over(argc, argv);
    const char* usage = "usage: paint_gazou ASSETS_DIR OUT_DIR [--sheet SHEET.png] [--icons ICON_DIR]";
    if (argc < 3 || argc % 2 == 0) Fail(usage);
    const fs::path assets = argv[1], out_dir = argv[2];
    std::string sheet_path, icon_dir;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--sheet") sheet_path = argv[i + 1];
        else if (flag == "--icons") icon_dir = argv[i + 1];
        else Fail(usage);
    }

    Palette p;
    std::string error;
    if (!p.Load((assets / "palette.txt").string(), error)) Fail(error);

    std::vector<Picture> pictures;
    pictures.push_back({"kusa1.png", PaintGrass(p), p["key_black"], -2});
    pictures.push_back({"mori3.png", PaintForest(p), p["key_white"], -2});
    AddPanels(p, pictures);
    pictures.push_back({"attack_effect.png", PaintSlash(p), p["key_black"], 1});

    // The hand-drawn sprites, in name order so the build never depends on
    // the order the file system lists them in.
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(assets))
        if (entry.path().extension() == ".txt" && entry.path().filename() != "palette.txt")
            sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    for (const auto& path : sources) {
        SpriteSheet sheet;
        if (!LoadSpriteText(path.string(), p, sheet, error)) Fail(error);
        const int longest = std::max(sheet.image.width, sheet.image.height);
        pictures.push_back({sheet.file, sheet.image, sheet.key, longest <= 100 ? 4 : longest <= 320 ? 2 : 1});
    }

    fs::create_directories(out_dir);
    for (const auto& pic : pictures)
        if (!WritePng((out_dir / pic.file).string(), pic.image)) Fail("cannot write " + (out_dir / pic.file).string());

    if (!sheet_path.empty()) {
        // Small pictures first on the sheet, then the large ones.
        std::vector<Picture> ordered = pictures;
        std::stable_sort(ordered.begin(), ordered.end(), [](const Picture& a, const Picture& b) {
            return (a.image.width >= 700) < (b.image.width >= 700);
        });
        if (!WritePng(sheet_path, ContactSheet(p, ordered))) Fail("cannot write " + sheet_path);
    }
    if (!icon_dir.empty()) {
        const auto hero = std::find_if(pictures.begin(), pictures.end(),
                                       [](const Picture& pic) { return pic.file == "yuusya.png"; });
        if (hero == pictures.end()) Fail("no yuusya.png to make the icon from");
        for (const auto& [size, icon] : PaintIcons(p, hero->image.Crop(0, 0, 32, 32), hero->key)) {
            const std::string n = std::to_string(size);
            const fs::path folder = fs::path(icon_dir) / "hicolor" / (n + "x" + n) / "apps";
            fs::create_directories(folder);
            if (!WritePng((folder / kIconName).string(), icon)) Fail("cannot write " + (folder / kIconName).string());
        }
    }
    std::printf("paint_gazou: %zu pictures in %s\n", pictures.size(), out_dir.string().c_str());
    return 0;
}
