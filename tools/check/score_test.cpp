// score_test: the score reader and the synthesizer on small scores, where
// the right answer is known. Prints "N passed, N failed".
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "expect.h"
#include "score.h"
#include "synth.h"

namespace {

using check::Expect;

// Every case writes its text to the same score_test.mml in the system temp folder and reads it
// back through LoadScore, so the cases must run one after another.
bool Load(const std::string& text, music::Song& song, std::string& error) {
    const auto path = std::filesystem::temp_directory_path() / "score_test.mml";
    std::ofstream(path) << text;
    return music::LoadScore(path.string(), song, error);
}

// Prepended to every read case: tempo 120, the instruments p and k, and the drum line that the
// drums case relies on for its notes at pitch 36.
const std::string kHeader = "tempo 120\ninstrument p wave=pulse\ninstrument k wave=noise\ndrum k k 36\n";

// Lengths are in beats, with a quarter note as one beat.
struct ReadCase {
    const char* what;
    const char* tracks;
    int notes;           // -1: the score must be refused
    double length;       // beats
    int first_pitch;     // MIDI number of the first note
    double first_length; // beats
    const char* error;   // part of the message when refused
};

// c4 d8. e16 f2 is 1 + 0.75 + 0.25 + 2 = 4 beats. [c [d]2]3 plays c d d three times, 9 eighths or
// 4.5 beats. l12 makes each note a third of a beat. Rests add to the length but not to the note
// count: c+ d- e r is 3 notes over 2 beats.
const ReadCase kReadCases[] = {
    {"lengths and dots", "track A @p o4 c4 d8. e16 f2", 4, 4, 60, 1, ""},
    {"default length, sharps and flats", "track A @p o4 l8 c+ d- e r", 3, 2, 61, 0.5, ""},
    {"octave steps", "track A @p o4 > c < < c", 2, 2, 72, 1, ""},
    {"a tie lengthens the note", "track A @p o4 c4&c8 d4", 2, 2.5, 60, 1.5, ""},
    {"triplets", "track A @p o4 l12 c d e f g a", 6, 2, 60, 1.0 / 3, ""},
    {"nested repeats", "track A @p o4 l8 [c [d]2]3", 9, 4.5, 60, 0.5, ""},
    {"a track over two lines", "track A @p o4 c4\ntrack A d4", 2, 2, 60, 1, ""},
    {"drum letters play at their pitch", "drums D l8 k k k r", 3, 2, 36, 0.5, ""},
    {"loop tracks of different lengths", "loop\ntrack A @p c4\ntrack B @p c2", -1, 0, 0, 0, "lasts"},
    {"unknown instrument", "track A @flute c4", -1, 0, 0, 0, "unknown instrument"},
    {"note before an instrument", "track A c4", -1, 0, 0, 0, "before any @instrument"},
    {"unclosed repeat", "track A @p [c4", -1, 0, 0, 0, "without ']'"},
    {"odd length", "track A @p c5", -1, 0, 0, 0, "odd note length"},
    {"stray character", "track A @p c4 z", -1, 0, 0, 0, "unexpected 'z'"},
};

void ReadCases() {
    for (const auto& c : kReadCases) {
        music::Song song;
        std::string error;
        const bool ok = Load(kHeader + c.tracks + "\n", song, error);
        // A refusal passes only if loading fails and the message contains the expected part.
        if (c.notes < 0) {
            Expect(!ok && error.find(c.error) != std::string::npos,
                   std::string(c.what) + ": refused with a message (got '" + error + "')");
            continue;
        }
        Expect(ok, std::string(c.what) + ": read (" + error + ")");
        // A failed read skips the remaining checks, which would otherwise index notes[0].
        if (!ok) continue;
        Expect(int(song.notes.size()) == c.notes, std::string(c.what) + ": note count " + std::to_string(song.notes.size()));
        Expect(std::fabs(song.length - c.length) < 1e-9, std::string(c.what) + ": length " + std::to_string(song.length));
        Expect(song.notes[0].pitch == c.first_pitch && std::fabs(song.notes[0].length - c.first_length) < 1e-9,
               std::string(c.what) + ": first note " + std::to_string(song.notes[0].pitch) + " for " +
                   std::to_string(song.notes[0].length));
    }
}

double Peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int m = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) m = std::max(m, std::abs(int(s[i])));
    // Scaled by 32767, so the positive maximum reads 1.0. from and to are entry indices, two per
    // frame.
    return m / 32767.0;
}

void RenderCases() {
    music::Song song;
    std::string error;
    // One beat of silence, then a note whose long release runs past the end.
    Expect(Load("tempo 60\nloop\npeak 0.5\ninstrument bell wave=sine a=0.001 d=1 s=1 r=0.5 vol=1\n"
                "track A @bell o4 r4 a4\n",
                song, error),
           "loop score reads");
    // Tempo 60 makes a beat one second, so r4 a4 lasts 2 s. Two channels at 44100 frames per
    // second give 176400 entries.
    const auto loop = music::Render(song);
    Expect(loop.size() == 2 * 2 * 44100, "a 2-beat loop at 60 bpm is 2 s of stereo");
    Expect(std::fabs(Peak(loop, 0, loop.size()) - 0.5) < 0.001, "mastered to its peak");
    // The release of the last note sounds again at the start of the loop.
    Expect(Peak(loop, 0, 2 * 4410) > 0.1, "a loop's start carries the tail of its end");
    // Entries 30000 to 44000 are frames 15000 to 22000, about 0.34 s to 0.5 s into the opening
    // rest.
    Expect(Peak(loop, 2 * 30000, 2 * 44000) < 0.001, "the rest before the note stays silent");
    Expect(music::Render(song) == loop, "rendering is repeatable");

    Expect(Load("tempo 60\npeak 0.5\ninstrument bell wave=sine a=0.001 d=1 s=1 r=0.5 vol=1\n"
                "track A @bell o4 a4 r4\n",
                song, error),
           "one-shot score reads");
    const auto once = music::Render(song);
    // Held one beat (7/8 of it), released over 0.5 s; the trailing rest is cut.
    const double seconds = double(once.size() / 2) / 44100;
    Expect(seconds > 1.2 && seconds < 1.4, "a one-shot ends after its release (" + std::to_string(seconds) + " s)");
}

}  // namespace

// Runs the reading cases, then the rendering cases. The exit code is 0 only if every Expect held.
int main() {
    ReadCases();
    RenderCases();
    return check::Summary();
}
