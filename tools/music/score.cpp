/*
 * Reads a text score into a Song in two passes. The first pass goes line by line. Setting words
 * fill the Song, and instrument lines are parsed by ParseInstrument and indexed in definition
 * order. Drum lines bind a letter to an instrument and pitch, and track or drums lines append MML
 * text to a named Track while recording each character's source line. The second pass runs a
 * TrackReader over each track in order of first appearance, appending notes to song.notes and
 * checking that looped tracks share one length. A drum line needs its instrument defined above it,
 * but tracks are read after the whole file, so they may use instruments defined anywhere.
 */
#include "score.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace music {

namespace {

// One named voice's gathered MML; line_of_char runs parallel to text so an error at any character
// can name its source line.
struct Track {
    std::string text;
    bool drums = false;
    std::vector<int> line_of_char;  // source line of each character, for messages
};

// Applies the name=value settings left on an instrument line. wave, vib and drop have their own
// formats; any other key needs a number and is stored through the member pointer in fields.
bool ParseInstrument(std::istringstream& words, Instrument& in, std::string& problem) {
    std::string setting;
    while (words >> setting) {
        const auto eq = setting.find('=');
        if (eq == std::string::npos) {
            problem = "expected name=value, got " + setting;
            return false;
        }
        const std::string key = setting.substr(0, eq), value = setting.substr(eq + 1);
        auto number = [&](double& out) {
            char* end = nullptr;
            out = std::strtod(value.c_str(), &end);
            // A value counts only when strtod consumed all of it, so "0.5x" is refused.
            return end && *end == 0;
        };
        double v = 0;
        if (key == "wave") {
            static const std::map<std::string, Wave> waves = {{"pulse", Wave::Pulse}, {"triangle", Wave::Triangle},
                                                              {"saw", Wave::Saw},     {"sine", Wave::Sine},
                                                              {"noise", Wave::Noise}, {"fm", Wave::Fm}};
            auto it = waves.find(value);
            if (it == waves.end()) {
                problem = "unknown wave " + value;
                return false;
            }
            in.wave = it->second;
            continue;
        }
        if (key == "vib") {
            // vib packs three numbers, e.g. vib=5/0.3/0.2; if any part is missing the setting
            // fails.
            if (std::sscanf(value.c_str(), "%lf/%lf/%lf", &in.vibrato_rate, &in.vibrato_depth, &in.vibrato_delay) != 3) {
                problem = "vib=rate/depth/delay";
                return false;
            }
            continue;
        }
        if (key == "drop") {
            if (std::sscanf(value.c_str(), "%lf/%lf", &in.drop, &in.drop_time) != 2) {
                problem = "drop=semitones/seconds";
                return false;
            }
            continue;
        }
        if (!number(v)) {
            problem = "bad number in " + setting;
            return false;
        }
        static const std::map<std::string, double Instrument::*> fields = {
            {"duty", &Instrument::duty},     {"a", &Instrument::attack},          {"d", &Instrument::decay},
            {"s", &Instrument::sustain},     {"r", &Instrument::release},         {"vol", &Instrument::volume},
            {"pan", &Instrument::pan},       {"echo", &Instrument::echo},         {"lp", &Instrument::lowpass},
            {"hp", &Instrument::highpass},   {"glide", &Instrument::glide},       {"ratio", &Instrument::fm_ratio},
            {"index", &Instrument::fm_index}, {"tone", &Instrument::tone},
        };
        auto it = fields.find(key);
        if (it == fields.end()) {
            problem = "unknown setting " + key;
            return false;
        }
        // A key given twice on one line keeps its last value.
        in.*(it->second) = v;
    }
    return true;
}

// Turns one track's MML into notes.
class TrackReader {
public:
    // The reader keeps references to the track and both maps, so they must outlive it; LoadScore
    // holds them as locals across the read.
    TrackReader(const Track& track, int track_number, const std::map<std::string, int>& instruments,
                const std::map<char, std::pair<int, int>>& drums)
        : t_(track), track_(track_number), instruments_(instruments), drums_(drums) {}

    // On failure, line is the source line of the character where parsing stopped, the last
    // character's line if it ran off the end, or 0 for an empty track.
    bool Read(std::vector<Note>& notes, double& length, std::string& problem, int& line) {
        pos_ = 0;
        if (!Sequence(notes, problem, false)) {
            line = pos_ < t_.line_of_char.size() ? t_.line_of_char[pos_] : t_.line_of_char.empty() ? 0 : t_.line_of_char.back();
            return false;
        }
        length = beat_;
        return true;
    }

private:
    bool AtEnd() const { return pos_ >= t_.text.size(); }
    char Peek() const { return AtEnd() ? 0 : t_.text[pos_]; }

    // Reads an unsigned decimal run; with no digit it returns fallback and leaves pos_ alone, so a
    // bare "o" keeps the current octave.
    int Number(int fallback) {
        if (!std::isdigit(static_cast<unsigned char>(Peek()))) return fallback;
        int n = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) n = n * 10 + (t_.text[pos_++] - '0');
        return n;
    }

    // A length: "4" is a quarter note (one beat), "8." a dotted eighth.
    bool Length(double fallback, double& beats, std::string& problem) {
        const int n = Number(0);
        // Lengths must divide 192: "4" gives 1 beat, "3" gives 4/3 beats for triplets, "5" is
        // refused; a written "0" also falls back to the default.
        if (n == 0) {
            beats = fallback;
        } else if (192 % n != 0) {
            problem = "odd note length " + std::to_string(n);
            return false;
        } else {
            beats = 4.0 / n;
        }
        // Each dot adds half the previous addition: "8." is 0.5 + 0.25 = 0.75 beats, "4.." is 1 +
        // 0.5 + 0.25 = 1.75.
        double add = beats / 2;
        while (Peek() == '.') {
            ++pos_;
            beats += add;
            add /= 2;
        }
        return true;
    }

    // Reads until the text ends or, inside a repeat, until a ']', which it leaves unread for the
    // caller. Octave, beat, tie and the other reader state carry across repeats and through the
    // whole track.
    bool Sequence(std::vector<Note>& notes, std::string& problem, bool in_repeat) {
        while (!AtEnd()) {
            const char c = t_.text[pos_];
            if (std::isspace(static_cast<unsigned char>(c)) || c == '|') {
                ++pos_;
            } else if (c == '[') {
                ++pos_;
                const std::size_t body = pos_;
                // Read the body once to find its end and the repeat count.
                std::vector<Note> once;
                // The first pass both collects the body's notes and leaves pos_ on the closing
                // bracket; an error in the body returns before any of its notes are added.
                if (!Sequence(once, problem, true)) return false;
                ++pos_;  // ']'
                // A bare ']' plays the body twice; "]3" plays it three times, and "]0" or "]1"
                // once, because the first pass is always kept.
                const int times = Number(2);
                const std::size_t after = pos_;
                notes.insert(notes.end(), once.begin(), once.end());
                // Later passes reparse the body from its start, so commands such as '>' inside it
                // act again on each pass; after then skips past the count.
                for (int k = 1; k < times; ++k) {
                    pos_ = body;
                    if (!Sequence(notes, problem, true)) return false;
                }
                pos_ = after;
            } else if (c == ']') {
                if (!in_repeat) {
                    problem = "']' without '['";
                    return false;
                }
                return true;
            } else if (c == 'o') {
                ++pos_;
                octave_ = Number(octave_);
            } else if (c == '<') {
                ++pos_;
                --octave_;
            } else if (c == '>') {
                ++pos_;
                ++octave_;
            } else if (c == 'l') {
                ++pos_;
                if (!Length(default_length_, default_length_, problem)) return false;
            } else if (c == 'v') {
                ++pos_;
                // v takes 0..15 as a fraction of full velocity; a bare 'v' means 15, i.e. 1.0.
                velocity_ = Number(15) / 15.0;
            } else if (c == 'q') {
                ++pos_;
                // q gives the sounding part of each note in eighths; a bare 'q' means 8, the full
                // length, while the starting value is 7/8.
                gate_ = Number(8) / 8.0;
            } else if (c == '@') {
                ++pos_;
                std::string name;
                while (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_') name += t_.text[pos_++];
                auto it = instruments_.find(name);
                if (it == instruments_.end()) {
                    problem = "unknown instrument " + name;
                    return false;
                }
                instrument_ = it->second;
            } else if (c == '&') {
                ++pos_;
                // The tie waits for the next note; a rest or that note clears it.
                tie_ = true;
            } else if (c == 'r') {
                ++pos_;
                double beats;
                if (!Length(default_length_, beats, problem)) return false;
                beat_ += beats;
                tie_ = false;
            } else if (t_.drums && drums_.count(c)) {
                ++pos_;
                double beats;
                if (!Length(default_length_, beats, problem)) return false;
                const auto& [instrument, pitch] = drums_.at(c);
                notes.push_back({beat_, beats, gate_, pitch, velocity_, instrument, track_, serial_++});
                beat_ += beats;
            } else if (!t_.drums && c >= 'a' && c <= 'g') {
                ++pos_;
                static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
                // Pitch is a MIDI number: in octave 4, c gives 12 * 5 + 0 = 60 and a gives 69;
                // each '+' or '-' moves it one semitone.
                int pitch = 12 * (octave_ + 1) + steps[c - 'a'];
                while (Peek() == '+' || Peek() == '-') pitch += t_.text[pos_++] == '-' ? -1 : 1;
                double beats;
                if (!Length(default_length_, beats, problem)) return false;
                if (instrument_ < 0) {
                    problem = "a note before any @instrument";
                    return false;
                }
                // A tie merges only with the immediately preceding note of the same pitch; a tie
                // into a different pitch strikes a new note.
                if (tie_ && !notes.empty() && notes.back().pitch == pitch) {
                    // A tie lengthens the note before instead of striking again.
                    notes.back().length += beats;
                } else {
                    notes.push_back({beat_, beats, gate_, pitch, velocity_, instrument_, track_, serial_++});
                }
                tie_ = false;
                beat_ += beats;
            } else {
                problem = std::string("unexpected '") + c + "'";
                return false;
            }
        }
        // Running off the end inside a repeat means its ']' never came.
        if (in_repeat) {
            problem = "'[' without ']'";
            return false;
        }
        return true;
    }

    const Track& t_;
    int track_;
    const std::map<std::string, int>& instruments_;
    const std::map<char, std::pair<int, int>>& drums_;
    std::size_t pos_ = 0;
    // Starting values: a default length of 1 beat (a quarter note), full velocity, gate 7/8 and
    // octave 4; an instrument_ of -1 marks that no @ has been seen yet.
    double beat_ = 0, default_length_ = 1, velocity_ = 1, gate_ = 7.0 / 8;
    int octave_ = 4, instrument_ = -1, serial_ = 0;
    bool tie_ = false;
};

}  // namespace

// song is reset first, so a failed load leaves a partly filled Song rather than the caller's old
// one.
bool LoadScore(const std::string& path, Song& song, std::string& error) {
    song = Song{};
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::map<std::string, int> instrument_index;
    std::map<char, std::pair<int, int>> drums;  // letter: instrument and MIDI pitch
    std::map<std::string, Track> tracks;
    std::vector<std::string> track_order;
    std::string line;
    int number = 0;
    auto fail = [&](int at, const std::string& what) {
        error = path + ":" + std::to_string(at) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // Everything from '#' on is a comment, and lines with no words are skipped.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        if (word == "tempo") {
            if (!(words >> song.tempo) || song.tempo <= 0) return fail(number, "tempo needs beats per minute");
        } else if (word == "loop") {
            song.loop = true;
        } else if (word == "peak") {
            if (!(words >> song.peak) || song.peak <= 0 || song.peak > 1) return fail(number, "peak is 0..1");
        } else if (word == "echo") {
            if (!(words >> song.echo_beats >> song.echo_feedback)) return fail(number, "echo BEATS FEEDBACK");
        } else if (word == "instrument") {
            Instrument inst;
            words >> inst.name;
            std::string problem;
            if (!ParseInstrument(words, inst, problem)) return fail(number, problem);
            // Redefining an instrument name points the name at the newer entry; the older one
            // stays in song.instruments.
            instrument_index[inst.name] = int(song.instruments.size());
            song.instruments.push_back(inst);
        } else if (word == "drum") {
            // drum LETTER INSTRUMENT [PITCH]; the letter must not be an MML command.
            std::string letter, name;
            int pitch = 60;
            words >> letter >> name;
            // A missing or unreadable pitch gives 60, middle C.
            if (!(words >> pitch)) pitch = 60;
            // Sequence checks o l v q r as commands before drum letters, so a drum bound to one of
            // them could never play.
            if (letter.size() != 1 || !instrument_index.count(name) || std::string("olvqr").find(letter[0]) != std::string::npos)
                return fail(number, "drum LETTER INSTRUMENT [PITCH], the letter not one of o l v q r");
            drums[letter[0]] = {instrument_index[name], pitch};
        } else if (word == "track" || word == "drums") {
            std::string name;
            words >> name;
            // Several lines with one name append to one track, space-separated, and the order of
            // first appearance fixes each track's number.
            if (!tracks.count(name)) track_order.push_back(name);
            Track& t = tracks[name];
            if (word == "drums") t.drums = true;
            std::string rest;
            std::getline(words, rest);
            t.text += rest + " ";
            // resize leaves existing entries alone, so only the newly appended characters take
            // this line's number.
            t.line_of_char.resize(t.text.size(), number);
        } else {
            return fail(number, "unknown word " + word);
        }
    }
    for (std::size_t k = 0; k < track_order.size(); ++k) {
        // Every track appends to the shared song.notes, each note stamped with track index k and
        // that reader's own serial counter.
        TrackReader reader(tracks[track_order[k]], int(k), instrument_index, drums);
        double length = 0;
        std::string problem;
        int at = 0;
        // at comes back from the reader as the source line of the failing character.
        if (!reader.Read(song.notes, length, problem, at)) return fail(at, "track " + track_order[k] + ": " + problem);
        // In a loop every track must come round at the same moment.
        if (song.loop && k > 0 && std::fabs(length - song.length) > 1e-9)
            return fail(number, "track " + track_order[k] + " lasts " + std::to_string(length) + " beats, track " +
                                    track_order[0] + " " + std::to_string(song.length));
        // For a loop, the check above has already made every track equal to track 0's length held
        // here; otherwise the song lasts as long as its longest track.
        song.length = std::max(song.length, length);
    }
    // number now counts every line read, so this message points at the file's last line.
    if (song.notes.empty()) return fail(number, "the score has no notes");
    return true;
}

}  // namespace music
