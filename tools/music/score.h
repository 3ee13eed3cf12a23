// Scores: the game's tunes and sound effects written as text in an
// MML-style notation (see docs/assets.md), read into notes on a beat grid.
#pragma once
#include <string>
#include <vector>

namespace music {

enum class Wave { Pulse, Triangle, Saw, Sine, Noise, Fm };

struct Instrument {
    std::string name;
    Wave wave = Wave::Pulse;
    double duty = 0.5;                  // pulse width, 0..1
    double attack = 0.004, decay = 0.1, sustain = 0.7, release = 0.05;  // seconds, level
    double volume = 0.5;
    double pan = 0;                     // -1 left .. 1 right
    double vibrato_rate = 0, vibrato_depth = 0, vibrato_delay = 0;  // Hz, semitones, seconds
    double echo = 0;                    // share sent to the echo
    double lowpass = 0, highpass = 0;   // one-pole filters, Hz (0 = off)
    double drop = 0, drop_time = 0.05;  // starts this many semitones high and falls
    double glide = 0;                   // semitones the pitch moves over the note
    double fm_ratio = 2, fm_index = 0;  // for the FM bell
    double tone = 0;                    // noise: share of a sine at the note's pitch
};

struct Note {
    double start = 0, length = 0;  // in beats
    double gate = 1;               // share of the length the key is held
    int pitch = 60;                // MIDI note number
    double velocity = 1;           // 0..1
    int instrument = 0;
    int track = 0;
    int serial = 0;                // the note's number in its track (seeds noise)
};

struct Song {
    std::string name;
    double tempo = 120;  // beats per minute
    bool loop = false;   // a seamless loop: the end runs straight into the start
    double peak = 0.5;   // loudest sample after mastering, 0..1
    double echo_beats = 0.5, echo_feedback = 0;
    std::vector<Instrument> instruments;
    std::vector<Note> notes;
    double length = 0;   // in beats
};

// Reads a score. On error returns false with "file:line: message".
bool LoadScore(const std::string& path, Song& song, std::string& error);

}  // namespace music
