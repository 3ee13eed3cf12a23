// check_assets: checks the built pictures and sounds against what the game
// needs of them.
//
//   check_assets images GAZOU_DIR
//   check_assets sounds MUSIC_DIR SCORES_DIR
//   check_assets compare FILE.mp3 SCORE.mml     (one sound, while composing)
//
// Prints one line per failed rule and "N passed, N failed" at the end; the
// exit status is 0 only when every rule holds.
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "expect.h"
#include "raster.h"
#include "score.h"
#include "synth.h"

namespace fs = std::filesystem;
using art::Image;
using art::Rgb;

namespace {

using check::Expect;

// Key colours for the table below. Wherever a check asks whether a pixel shows, it compares that
// pixel against the picture's key.
constexpr Rgb kBlack = art::MakeRgb(0, 0, 0), kWhite = art::MakeRgb(255, 255, 255);
constexpr Rgb kGreen = art::MakeRgb(120, 195, 128), kBlue = art::MakeRgb(0, 128, 255);

// One row per picture in gazou. Each row gives either an exact size or, when width is 0, a cap of
// max_width by max_height with a floor of 16 pixels each way. It also gives the key colour and an
// optional cell grid. Cells are numbered row by row from 0: with 32-pixel cells in the 384-wide
// suraimu.png (12 columns), cell 30 starts at (192, 64).
struct PictureRule {
    const char* file;
    int width, height;   // 0: any size within the limits below
    int max_width, max_height;
    Rgb key;
    int cell_width, cell_height;
    std::vector<int> drawn_cells;  // cells the game draws: each must show something
    bool panel_background;         // white text goes on it, and it is added again as a highlight
    // With no cell size the whole picture is checked as one figure; otherwise each full cell is a
    // figure of its own.
    bool sprite;                   // a figure: no key-coloured holes inside it
};

// Sizes follow from where the game draws each picture.
const std::vector<PictureRule> kPictures = {
    {"kusa1.png", 800, 600, 0, 0, kBlack, 0, 0, {}, false, false},
    {"mori3.png", 800, 600, 0, 0, kWhite, 0, 0, {}, false, false},
    {"suraimu.png", 384, 256, 0, 0, kWhite, 32, 32, {30, 31, 32}, false, true},
    {"huti.png", 800, 110, 0, 0, kBlack, 0, 0, {}, false, false},
    {"huti_haikei.png", 800, 110, 0, 0, kBlack, 0, 0, {}, true, false},
    {"huti1.png", 800, 96, 0, 0, kBlack, 0, 0, {}, false, false},
    {"huti_haikei1.png", 800, 96, 0, 0, kBlack, 0, 0, {}, true, false},
    {"huti2.png", 800, 592, 0, 0, kBlack, 0, 0, {}, false, false},
    {"huti_haikei2.png", 800, 592, 0, 0, kBlack, 0, 0, {}, true, false},
    {"kaiwa_huti.png", 800, 224, 0, 0, kBlack, 0, 0, {}, false, false},
    {"attack_effect.png", 960, 120, 0, 0, kBlack, 120, 120, {0, 1, 2, 3, 4, 5, 6, 7}, false, true},
    {"pose_huti.png", 256, 300, 0, 0, kBlack, 0, 0, {}, false, false},
    {"hukidasi.png", 256, 320, 0, 0, kBlack, 32, 32, {1, 2, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19, 20, 21, 22, 23, 24}, false, true},
    {"kougeki1.png", 0, 0, 48, 48, kGreen, 0, 0, {}, false, true},
    {"kougekispeed1.png", 0, 0, 48, 48, kGreen, 0, 0, {}, false, true},
    {"kougekihani.png", 0, 0, 48, 48, kGreen, 0, 0, {}, false, true},
    {"speed.png", 0, 0, 48, 48, kGreen, 0, 0, {}, false, true},
    {"life.png", 0, 0, 48, 48, kGreen, 0, 0, {}, false, true},
    {"yuusya.png", 96, 32, 0, 0, kGreen, 32, 32, {0, 1, 2}, false, true},
    {"pose_huti_haikei.png", 256, 300, 0, 0, kGreen, 0, 0, {}, true, false},
    {"yazirusi.png", 0, 0, 32, 32, kBlue, 0, 0, {}, false, true},
    {"kaiwa_haikei.png", 800, 224, 0, 0, kBlue, 0, 0, {}, true, false},
};

// Brightness from 0 to 255 with the weights 0.299, 0.587 and 0.114 in integer thousandths. White
// gives 255 and pure red gives 76, so a panel's brightest colour must come out at 80 or less.
int Luma(Rgb c) { return (art::Red(c) * 299 + art::Green(c) * 587 + art::Blue(c) * 114) / 1000; }

// Key-coloured pixels of a rectangle that cannot be reached from its edge
// without crossing the figure: holes where the picture should show.
int Holes(const Image& img, Rgb key, int x0, int y0, int w, int h, std::string& where) {
    std::vector<char> seen(std::size_t(w) * h, 0);
    std::vector<std::pair<int, int>> todo;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || seen[std::size_t(y) * w + x] || img.At(x0 + x, y0 + y) != key) return;
        seen[std::size_t(y) * w + x] = 1;
        todo.push_back({x, y});
    };
    for (int x = 0; x < w; ++x) visit(x, 0), visit(x, h - 1);
    for (int y = 0; y < h; ++y) visit(0, y), visit(w - 1, y);
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
    }
    // Any key pixel the fill never reached is enclosed by the figure. Only the first such pixel of
    // each call is appended to where, so a sprite with several holed cells lists one position per
    // cell.
    int holes = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (img.At(x0 + x, y0 + y) == key && !seen[std::size_t(y) * w + x]) {
                if (holes++ == 0) where += " at (" + std::to_string(x0 + x) + ", " + std::to_string(y0 + y) + ")";
            }
    return holes;
}

// Visible pixels of a rectangle of the picture.
int Visible(const Image& img, Rgb key, int x0, int y0, int w, int h) {
    // Counts the pixels that differ from the key. At is called on every position of the rectangle,
    // so callers keep the rectangle inside the picture.
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += img.At(x, y) != key;
    return n;
}

void CheckPictures(const fs::path& dir) {
    std::size_t pngs = 0;
    // Only .png entries directly in the folder are counted, so an extra picture fails here even
    // when every listed file loads.
    for (const auto& e : fs::directory_iterator(dir)) pngs += e.path().extension() == ".png";
    Expect(pngs == kPictures.size(), "gazou holds exactly the " + std::to_string(kPictures.size()) + " pictures");

    for (const auto& rule : kPictures) {
        const std::string name = rule.file;
        Image img;
        std::vector<std::uint8_t> alpha;
        // A picture that fails to load is reported once, and its remaining rules are skipped. The
        // all_of check below also passes when alpha comes back empty.
        if (!art::ReadPng((dir / name).string(), img, &alpha)) {
            Expect(false, name + " loads with libpng");
            continue;
        }
        if (rule.width) {
            Expect(img.width == rule.width && img.height == rule.height,
                   name + " is " + std::to_string(rule.width) + "x" + std::to_string(rule.height));
        } else {
            Expect(img.width >= 16 && img.height >= 16 && img.width <= rule.max_width && img.height <= rule.max_height,
                   name + " fits its place on screen");
        }
        // Transparency is the key colour alone: no alpha channel tricks, and
        // the key is the picture's only transparent colour.
        Expect(std::all_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a == 255; }),
               name + " is transparent only through its colour key");
        // visible over the whole picture is kept for the kusa1.png rule further down.
        const int visible = Visible(img, rule.key, 0, 0, img.width, img.height);
        Expect(visible > 0, name + " shows something");
        for (int cell : rule.drawn_cells) {
            // For example, hukidasi.png is 256 wide with 32-pixel cells, giving 8 columns. Cell 16
            // is then the rectangle at (0, 64), and cell 24 the one at (0, 96).
            const int columns = img.width / rule.cell_width;
            Expect(Visible(img, rule.key, (cell % columns) * rule.cell_width, (cell / columns) * rule.cell_height,
                           rule.cell_width, rule.cell_height) > 0,
                   name + " cell " + std::to_string(cell) + " shows something");
        }
        if (rule.sprite) {
            // Only whole cells are scanned, so a strip narrower than a cell at the right or bottom
            // edge is never checked. attack_effect.png, 960 by 120 with 120-pixel cells, gives 8
            // figures in one row.
            const int cw = rule.cell_width ? rule.cell_width : img.width, ch = rule.cell_height ? rule.cell_height : img.height;
            int holes = 0;
            std::string where;
            for (int y = 0; y + ch <= img.height; y += ch)
                for (int x = 0; x + cw <= img.width; x += cw) holes += Holes(img, rule.key, x, y, cw, ch, where);
            Expect(holes == 0, name + " has no key-coloured holes inside its figures (" + std::to_string(holes) + where + ")");
        }
        if (rule.panel_background) {
            // White text must read on it, also when the game adds it again.
            int brightest = 0;
            // Every non-key pixel counts, so a single bright pixel anywhere fails the panel.
            for (Rgb c : img.pixels)
                if (c != rule.key) brightest = std::max(brightest, Luma(c));
            Expect(brightest <= 80, name + " is dark enough for white text and the highlight band");
        }
        // Black is kusa1.png's key, so opaque here means that no pixel equals it.
        if (name == "kusa1.png") Expect(visible == img.width * img.height, "kusa1.png is opaque: no pure black");
        if (name == "mori3.png") {
            // Rows 128 to 599 (472 rows) must all be key white. Of the 48000 pixels in the top 60
            // rows, more than 43200 must be drawn.
            Expect(Visible(img, rule.key, 0, 128, 800, 472) == 0, "mori3.png leaves the field below y 128 open");
            Expect(Visible(img, rule.key, 0, 0, 800, 60) > 800 * 60 * 9 / 10, "mori3.png has trees along the top");
        }
        if (name == "kougeki1.png") {
            // The grip at (22, 22), the blade standing straight up from it.
            bool blade = img.At(22, 22) != rule.key;
            // Column x = 22 must be drawn at every row from 22 up to 2, which is 21 pixels; one
            // gap anywhere clears blade.
            for (int y = 22; y >= 2; --y) blade = blade && img.At(22, y) != rule.key;
            Expect(blade, "kougeki1.png: the blade stands up from the grip at (22, 22)");
        }
        if (name == "yuusya.png")
            for (int cell = 0; cell < 3; ++cell)
                Expect(img.At(cell * 32 + 11, 17) != rule.key,
                       "yuusya.png cell " + std::to_string(cell) + ": the fist is where the game puts the sword's grip");
        if (name == "yazirusi.png") {
            // An arrow pointing down: a tip at the bottom narrower than the
            // shaft at the top, and the wide head below the top third.
            int widest = 0, widest_row = 0, top = -1, bottom = -1;
            // One pass over the rows. widest_row keeps the first row of greatest width, and top
            // and bottom keep the first and last rows with any drawn pixel.
            for (int y = 0; y < img.height; ++y) {
                const int w = Visible(img, rule.key, 0, y, img.width, 1);
                if (w > widest) widest = w, widest_row = y;
                if (w > 0 && top < 0) top = y;
                if (w > 0) bottom = y;
            }
            // top stays -1 for a picture with nothing drawn, which fails the check. For a 32-high
            // arrow the widest row must be row 11 or lower, since 32 / 3 is 10.
            const bool down = top >= 0 && Visible(img, rule.key, 0, bottom, img.width, 1) <
                                              Visible(img, rule.key, 0, top, img.width, 1) &&
                              widest_row > img.height / 3;
            Expect(down, "yazirusi.png points down");
        }
    }
}

// ---- sounds ----

struct Decoded {
    // The samples are interleaved in the stream's channel order. The rules in CheckSounds treat
    // every sound as two channels, so a frame is two entries.
    std::vector<std::int16_t> samples;  // interleaved stereo
    long rate = 0;
    int channels = 0;
};

bool Decode(const std::string& path, Decoded& out) {
    // The handle is deleted on every return path. MPG123_GAPLESS has the decoder drop the
    // encoder's delay and padding, which the exact-length check depends on. MPG123_QUIET keeps
    // libmpg123's messages off the output.
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    if (!mh) return false;
    mpg123_param(mh, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    if (mpg123_open(mh, path.c_str()) != MPG123_OK) {
        mpg123_delete(mh);
        return false;
    }
    int encoding = 0;
    // The stream's own rate and channel count are kept; only the encoding is forced. format_none
    // clears every allowed output format, and the next call then allows just signed 16-bit at that
    // rate and channel count.
    mpg123_getformat(mh, &out.rate, &out.channels, &encoding);
    mpg123_format_none(mh);
    mpg123_format(mh, out.rate, out.channels, MPG123_ENC_SIGNED_16);
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        std::size_t got = 0;
        // got counts bytes, so got / 2 samples are appended. They are appended before err is
        // looked at, so the last chunk, the one that comes with MPG123_DONE, is kept.
        // MPG123_NEW_FORMAT is not treated as an error.
        const int err = mpg123_read(mh, buffer.data(), buffer.size(), &got);
        const auto* s = reinterpret_cast<const std::int16_t*>(buffer.data());
        out.samples.insert(out.samples.end(), s, s + got / 2);
        if (err == MPG123_DONE) break;
        if (err != MPG123_OK && err != MPG123_NEW_FORMAT) {
            mpg123_close(mh);
            mpg123_delete(mh);
            return false;
        }
    }
    mpg123_close(mh);
    mpg123_delete(mh);
    return true;
}

// Each role gets its own length window in CheckSounds. Music and Effect rows also feed the
// loudness comparison after the loop, while Blocking and Tune rows do not.
enum class Role { Music, Blocking, Tune, Effect };

struct SoundRule {
    const char* name;
    Role role;
    int volume;  // as the game sets it, 255 = full
};

// Each name is both an mp3 in MUSIC_DIR and an .mml score in SCORES_DIR, without the extension.
// The music folder must hold exactly as many mp3 files as there are rows.
const std::vector<SoundRule> kSounds = {
    {"back1", Role::Music, 255},    {"kougeki", Role::Effect, 255}, {"kyouka", Role::Effect, 255},
    {"menu1", Role::Music, 255},    {"pose1", Role::Effect, 25},    {"pose2", Role::Effect, 25},
    {"save", Role::Effect, 127},    {"title", Role::Music, 255},    {"siren", Role::Blocking, 76},
    {"siro", Role::Music, 255},     {"clear1", Role::Blocking, 255}, {"GameClear", Role::Music, 255},
    {"GameOver", Role::Tune, 255},  {"damage", Role::Effect, 255},
};

// The game's loudness law: 10 log10(v / 255) dB, cut to 0.01 dB.
double Amplitude(int volume) {
    // Volume 127 gives 1000 log10(127/255) = -302.8, which truncates to -302: that is -3.02 dB, an
    // amplitude of about 0.706. Volume 25 gives -10.08 dB (about 0.313), 76 gives -5.25 dB (about
    // 0.546), and 255 gives exactly 1.
    const double db = std::trunc(1000.0 * std::log10(volume / 255.0)) / 100.0;
    return std::pow(10.0, db / 20.0);
}

double Peak(const std::vector<std::int16_t>& s) {
    int m = 0;
    // Dividing by 32768 puts full negative scale at 1.0; an empty list gives 0.
    for (auto v : s) m = std::max(m, std::abs(int(v)));
    return m / 32768.0;
}

double Rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < s.size(); ++i) sum += double(s[i]) * s[i];
    // Samples past the end are skipped but the divisor stays count, so a range running off the end
    // reads lower. A count of 0 divides by 1 and gives 0.
    return std::sqrt(sum / std::max<std::size_t>(1, count)) / 32768.0;
}

// How well b lines up with a where it stands, against the best shift of
// up to 1200 frames either way (an encoder's delay is 576 or more): 1 when
// no shift matches better. Measured over at most 8192 frames in the middle.
double AlignmentAtZero(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    // frames counts stereo pairs, and the window needs 1200 spare frames on each side for the
    // shifts. With 44100 frames, the window is 8192 frames starting at frame 17954, so reads run
    // from frame 16754 to 27345. At 2400 frames or fewer there is no window and the result is 1,
    // so such sounds pass unmeasured.
    const long frames = long(std::min(a.size(), b.size()) / 2);
    const long lags = 1200, window = std::min<long>(8192, frames - 2 * lags);
    if (window <= 0) return 1;
    const long from = frames / 2 - window / 2;
    auto score = [&](long lag) {
        double sum = 0;
        for (long i = from; i < from + window; ++i)
            sum += double(a[i * 2]) * b[(i + lag) * 2] + double(a[i * 2 + 1]) * b[(i + lag) * 2 + 1];
        return sum;
    };
    // best starts at 1e-9, so silent or opposing stretches never divide by zero. Lag 0 is among
    // the shifts tried, so a positive score at zero gives a result in (0, 1].
    double best = 1e-9;
    for (long lag = -lags; lag <= lags; ++lag) best = std::max(best, score(lag));
    return score(0) / best;
}

// The loudest 50 ms of a sound.
double LoudestRms(const std::vector<std::int16_t>& s) {
    // 44100 / 20 frames is 50 ms, and two entries per frame make 4410 entries. Windows step by a
    // quarter, 1102 entries. The at == 0 clause measures a sound shorter than one window once over
    // its whole length, and the break stops right after that.
    const std::size_t window = 44100 / 20 * 2;
    double best = 0;
    for (std::size_t at = 0; at + window <= s.size() || at == 0; at += window / 4) {
        best = std::max(best, Rms(s, at, std::min(window, s.size() - at)));
        if (at + window > s.size()) break;
    }
    return best;
}

void CheckSounds(const fs::path& dir, const fs::path& scores) {
    std::size_t mp3s = 0;
    // As with the pictures, only the .mp3 files directly in the folder are counted.
    for (const auto& e : fs::directory_iterator(dir)) mp3s += e.path().extension() == ".mp3";
    Expect(mp3s == kSounds.size(), "music holds exactly the " + std::to_string(kSounds.size()) + " sounds");
    if (mpg123_init() != MPG123_OK) {
        Expect(false, "libmpg123 starts");
        return;
    }
    // Totals across all sounds: the decoded size in bytes (two per sample), and the loudest peak
    // and whole-file RMS over the Music rows. The Effect rows are measured against these after the
    // loop.
    double total_bytes = 0, loudest_music_peak = 0, loudest_music_rms = 0;
    struct Heard {
        std::string name;
        double peak, rms;
    };
    std::vector<Heard> effects;
    for (const auto& rule : kSounds) {
        const std::string name = std::string(rule.name) + ".mp3";
        Decoded d;
        if (!Decode((dir / name).string(), d)) {
            Expect(false, name + " decodes with libmpg123");
            continue;
        }
        Expect(d.rate == 44100 && d.channels == 2, name + " is 44100 Hz stereo");
        // samples / 2 is taken as the frame count, which assumes two channels. A 60 s stereo sound
        // decodes to 60 * 44100 * 4 = 10584000 bytes towards the 64 MB cap.
        const double seconds = double(d.samples.size() / 2) / 44100.0;
        total_bytes += double(d.samples.size()) * 2;
        switch (rule.role) {
            case Role::Music: Expect(seconds >= 20 && seconds <= 60, name + " loops for 20 to 60 s"); break;
            case Role::Blocking: Expect(seconds >= 1.5 && seconds <= 4.0, name + " holds the game for at most 4 s"); break;
            case Role::Tune: Expect(seconds >= 2 && seconds <= 10, name + " is a short tune"); break;
            case Role::Effect: Expect(seconds <= 1.5, name + " is short"); break;
        }

        // The decoder must give back what the synthesizer made, sample for
        // sample in time: the exact length (so loops close without a gap)
        // and closely matching samples, also across a loop's seam.
        music::Song song;
        std::string error;
        // A missing or unreadable score fails with the reader's message and skips the rest of this
        // sound's checks. Its peak is then never taken, so it enters neither the music nor the
        // effect totals.
        if (!music::LoadScore((scores / (std::string(rule.name) + ".mml")).string(), song, error)) {
            Expect(false, error);
            continue;
        }
        const std::vector<std::int16_t> made = music::Render(song);
        Expect(made.size() == d.samples.size(), name + " decodes to exactly the rendered length (" +
                                                    std::to_string(made.size() / 2) + " vs " +
                                                    std::to_string(d.samples.size() / 2) + " frames)");
        // The sample comparisons run only when the lengths match, since they index both vectors
        // with the same i.
        if (made.size() == d.samples.size()) {
            double signal = 0, noise = 0, seam_signal = 0, seam_noise = 0;
            // edge is 4410 frames (0.1 s) at each end. The seam figure takes the first and last
            // 8820 entries, the two stretches that meet when the loop wraps.
            const std::size_t edge = 4410 * 2;
            for (std::size_t i = 0; i < made.size(); ++i) {
                const double e = double(made[i]) - d.samples[i];
                signal += double(made[i]) * made[i];
                noise += e * e;
                if (i < edge || i + edge >= made.size()) {
                    seam_signal += double(made[i]) * made[i];
                    seam_noise += e * e;
                }
            }
            // noise is floored at 1, so an exact match still gives a finite figure. Noise at a
            // tenth of the signal power gives 10 dB: that passes this 5 dB rule but would fail the
            // 12 dB seam rule.
            const double snr = 10 * std::log10(signal / std::max(1.0, noise));
            Expect(snr >= 5, name + " matches its score after encoding (SNR " + std::to_string(snr) + " dB)");
            // No shift in time: the decoded sound lines up best with the
            // rendered one exactly where it is, not a few samples either way.
            Expect(AlignmentAtZero(made, d.samples) >= 0.9, name + " lines up with its score sample for sample");
            if (song.loop) {
                const double seam = 10 * std::log10(seam_signal / std::max(1.0, seam_noise));
                Expect(seam >= 12, name + " matches at its loop seam (SNR " + std::to_string(seam) + " dB)");
            }
        }

        // peak is the level the game plays, scaled by the row's volume. The clip rule on the next
        // line uses the file's own unscaled peak instead.
        const double peak = Peak(d.samples) * Amplitude(rule.volume);
        Expect(Peak(d.samples) < 0.99, name + " does not clip");
        // Every Music row has volume 255, an amplitude of 1, so the unscaled RMS taken here equals
        // the played level.
        if (rule.role == Role::Music) {
            loudest_music_peak = std::max(loudest_music_peak, peak);
            loudest_music_rms = std::max(loudest_music_rms, Rms(d.samples, 0, d.samples.size()));
        } else if (rule.role == Role::Effect) {
            effects.push_back({name, peak, LoudestRms(d.samples) * Amplitude(rule.volume)});
        }
    }
    // Effects play over the music: together they must not clip, and each
    // effect must stand out above the loudest tune.
    for (const auto& e : effects) {
        // An effect at volume 127 with a file peak of 0.9 plays at about 0.64, leaving 0.36 for
        // the loudest music peak. The next rule asks that an effect's loudest 50 ms be 1.4 times
        // (about 2.9 dB above) the loudest music's whole-file RMS.
        Expect(e.peak + loudest_music_peak <= 1.0, e.name + " over the music stays below full scale");
        Expect(e.rms >= 1.4 * loudest_music_rms, e.name + " is heard over the music");
    }
    // 64 MB is 67108864 bytes, counted over the decoded 16-bit samples rather than the size of the
    // mp3 files.
    Expect(total_bytes <= 64.0 * 1024 * 1024, "all sounds decode to at most 64 MB (" +
                                                  std::to_string(total_bytes / 1048576.0) + " MB)");
    std::printf("decoded: %.1f MB; loudest music peak %.2f, rms %.3f\n", total_bytes / 1048576.0, loudest_music_peak,
                loudest_music_rms);
    mpg123_exit();
}

// Does the same decode and render for one sound. The SNR is taken over the shorter of the two
// lengths, so it still prints when the lengths differ; only the length is a counted rule.
void CompareOne(const std::string& mp3, const std::string& score) {
    mpg123_init();
    Decoded d;
    music::Song song;
    std::string error;
    if (!Decode(mp3, d) || !music::LoadScore(score, song, error)) {
        Expect(false, "decode and load " + error);
        return;
    }
    const auto made = music::Render(song);
    double signal = 0, noise = 0;
    for (std::size_t i = 0; i < std::min(made.size(), d.samples.size()); ++i) {
        const double e = double(made[i]) - d.samples[i];
        signal += double(made[i]) * made[i];
        noise += e * e;
    }
    std::printf("%zu rendered, %zu decoded frames; peak %.3f rms %.3f loudest50ms %.3f; SNR %.1f dB\n", made.size() / 2,
                d.samples.size() / 2, Peak(d.samples), Rms(d.samples, 0, d.samples.size()), LoudestRms(d.samples),
                10 * std::log10(signal / std::max(1.0, noise)));
    Expect(made.size() == d.samples.size(), "same length");
    mpg123_exit();
}

}  // namespace

int main(int argc, char** argv) {
    // Dispatches on the first argument and the argument count; any other combination prints the
    // usage and exits with 2 before any rule runs. Summary gives 0 only if no Expect failed.
    const std::string what = argc >= 2 ? argv[1] : "";
    if (what == "images" && argc == 3) {
        CheckPictures(argv[2]);
    } else if (what == "compare" && argc == 4) {
        CompareOne(argv[2], argv[3]);
    } else if (what == "sounds" && argc == 4) {
        CheckSounds(argv[2], argv[3]);
    } else {
        std::fprintf(stderr, "usage: check_assets images GAZOU_DIR | sounds MUSIC_DIR SCORES_DIR\n");
        return 2;
    }
    return check::Summary();
}
