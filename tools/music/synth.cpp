/*
 * Render turns a Song into interleaved stereo samples in four stages. For each pass and each note
 * it calls RenderNote, which adds the note into two float buffers: the dry mix and the echo send.
 * AddEcho then runs the send through a ping-pong delay back into the dry mix. For a loop the
 * second pass is kept; otherwise the silent tail is cut with a short fade. Last, everything is
 * scaled to the score's peak and rounded to 16 bits. In every buffer, frame n sits at index n*2
 * for the left channel and n*2+1 for the right.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace music {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The step correction that takes the worst aliasing out of a hard edge.
double PolyBlep(double t, double dt) {
    // t is the phase in 0..1 and dt the phase step per sample. Just after the wrap the correction
    // rises from -1 to 0, and just before it from 0 to 1, so the jump is smoothed over two
    // samples.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A tiny generator for noise, seeded per note so a loop's second time
// round sounds exactly like its first.
struct NoiseSource {
    std::uint32_t state;
    // The multiply spreads nearby seeds, such as consecutive serials, far apart in the state.
    explicit NoiseSource(std::uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits, scaled by 2/2^24 and shifted down by 1, give a value in [-1, 1).
        return (state >> 8) * (2.0 / 16777216.0) - 1.0;
    }
};

// Holds references, so it must not outlive the song whose instrument and note it names.
struct Voice {
    const Instrument& in;
    const Note& note;
    double seconds_per_beat;
};

// Adds one note, with its release tail, to the dry mix and the echo send.
void RenderNote(const Voice& v, std::vector<float>& dry, std::vector<float>& send, long long start, long long end) {
    const Instrument& in = v.in;
    // The held time is at least 4 ms. Example: a 1-beat note with gate 0.5 at tempo 120 (0.5 s per
    // beat) is held 0.25 s; with a 0.05 s release that gives 0.3 s, or 13231 samples.
    const double held = std::max(0.004, v.note.length * v.note.gate * v.seconds_per_beat);
    const double total = held + in.release;
    const long long count = static_cast<long long>(total * kSampleRate) + 1;
    const double base = 440.0 * std::pow(2.0, (v.note.pitch - 69) / 12.0);
    const double pan = std::clamp(in.pan, -1.0, 1.0);
    // Equal-power pan: pan 0 gives about 0.707 on both sides, and pan -1 gives left 1 and right 0.
    const double left = std::cos((pan + 1) * kPi / 4), right = std::sin((pan + 1) * kPi / 4);
    const double amp = in.volume * v.note.velocity;
    const double lp = in.lowpass > 0 ? 1.0 - std::exp(-2 * kPi * in.lowpass / kSampleRate) : 1.0;
    const double hp = in.highpass > 0 ? std::exp(-2 * kPi * in.highpass / kSampleRate) : 0.0;
    // The seed comes only from track and serial, so both passes of a loop draw the same noise for
    // a note.
    NoiseSource noise(std::uint32_t(v.note.track * 7919 + v.note.serial * 104729 + 17));

    double phase = 0, mod_phase = 0, noise_phase = 0, noise_value = noise.Next();
    double low = 0, high_in = 0, high_out = 0;
    double level_at_release = 0;
    const long long first = start;
    for (long long i = 0; i < count; ++i) {
        const long long at = first + i;
        // Samples past the end of the buffer are dropped, so a tail reaching past the render's end
        // is cut.
        if (at >= end) break;
        const double t = double(i) / kSampleRate;
        // Envelope: attack, decay towards the sustain level, release.
        double level;
        if (t < held) {
            level = t < in.attack ? t / in.attack
                                  : in.sustain + (1 - in.sustain) * std::exp(-(t - in.attack) / std::max(1e-4, in.decay));
            // Keeps the last held level so the release ramps linearly from there to zero over the
            // release time.
            level_at_release = level;
        } else {
            level = level_at_release * std::max(0.0, 1.0 - (t - held) / std::max(1e-4, in.release));
        }
        // Pitch: the note, an initial drop, a glide across the note and vibrato.
        const bool bends = in.drop != 0 || in.glide != 0 || in.vibrato_depth > 0;
        double semis = 0;
        if (in.drop != 0) semis += in.drop * std::exp(-t / std::max(1e-4, in.drop_time));
        if (in.glide != 0) semis += in.glide * std::min(1.0, t / total);
        if (in.vibrato_depth > 0 && t > in.vibrato_delay)
            semis += in.vibrato_depth * std::sin(2 * kPi * in.vibrato_rate * (t - in.vibrato_delay)) *
                     std::min(1.0, (t - in.vibrato_delay) / 0.2);
        const double freq = bends ? base * std::pow(2.0, semis / 12.0) : base;
        // Capped at 0.5 so the two PolyBlep regions, before and after an edge, never overlap.
        const double dt = std::min(0.5, freq / kSampleRate);

        double s = 0;
        switch (in.wave) {
            case Wave::Pulse:
                s = (phase < in.duty ? 1.0 : -1.0) + PolyBlep(phase, dt) -
                    PolyBlep(std::fmod(phase - in.duty + 1.0, 1.0), dt);
                break;
            case Wave::Triangle: s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
            case Wave::Saw: s = 2 * phase - 1 - PolyBlep(phase, dt); break;
            case Wave::Sine: s = std::sin(2 * kPi * phase); break;
            case Wave::Fm: {
                // A bell: the modulation fades faster than the tone.
                const double index = in.fm_index * std::exp(-t * 6);
                s = std::sin(2 * kPi * phase + index * std::sin(2 * kPi * mod_phase));
                mod_phase += dt * in.fm_ratio;
                mod_phase -= std::floor(mod_phase);
                break;
            }
            case Wave::Noise:
                // Sample-and-hold noise: higher notes hiss, lower ones rumble.
                noise_phase += freq * 16 / kSampleRate;
                while (noise_phase >= 1) {
                    noise_phase -= 1;
                    noise_value = noise.Next();
                }
                s = noise_value * (1 - in.tone) + in.tone * std::sin(2 * kPi * phase);
                break;
        }
        phase += dt;
        phase -= std::floor(phase);

        if (in.lowpass > 0) {
            low += lp * (s - low);
            s = low;
        }
        if (in.highpass > 0) {
            // A one-pole highpass that passes changes and lets a steady level decay by hp each
            // sample.
            high_out = hp * (high_out + s - high_in);
            high_in = s;
            s = high_out;
        }
        const double out = s * level * amp;
        dry[at * 2] += float(out * left);
        dry[at * 2 + 1] += float(out * right);
        if (in.echo > 0) {
            send[at * 2] += float(out * left * in.echo);
            send[at * 2 + 1] += float(out * right * in.echo);
        }
    }
}

// A ping-pong echo: what goes in on the left comes back on the right.
void AddEcho(std::vector<float>& mix, const std::vector<float>& send, long long delay, double feedback) {
    // A delay of zero or less adds no echo at all.
    if (delay <= 0) return;
    const long long frames = static_cast<long long>(mix.size() / 2);
    std::vector<float> line(mix.size(), 0.0f);
    for (long long n = 0; n < frames; ++n) {
        // Each output side reads the other side of the delay line, so every repeat swaps sides and
        // is scaled again by the feedback.
        const float tap_l = n >= delay ? line[(n - delay) * 2 + 1] : 0.0f;
        const float tap_r = n >= delay ? line[(n - delay) * 2] : 0.0f;
        line[n * 2] = send[n * 2] + float(feedback) * tap_l;
        line[n * 2 + 1] = send[n * 2 + 1] + float(feedback) * tap_r;
        mix[n * 2] += tap_l;
        mix[n * 2 + 1] += tap_r;
    }
}

}  // namespace

std::vector<std::int16_t> Render(const Song& song) {
    const double spb = 60.0 / song.tempo;
    const long long loop_frames = static_cast<long long>(std::llround(song.length * spb * kSampleRate));
    double longest_release = 0;
    for (const auto& in : song.instruments) longest_release = std::max(longest_release, in.release);
    // The tail allows the longest release plus 50 ms, plus 3 s more when the echo repeats.
    const long long tail = static_cast<long long>((longest_release + 0.05) * kSampleRate) +
                           (song.echo_feedback > 0 ? static_cast<long long>(3.0 * kSampleRate) : 0);

    // A loop is played twice and its second time kept, so that its start
    // carries what rings on from its end.
    const int passes = song.loop ? 2 : 1;
    // A loop gets no tail: the first pass's ringing carries into the second, and sound past the
    // second pass's end is cut.
    const long long frames = loop_frames * passes + (song.loop ? 0 : tail);
    std::vector<float> dry(std::size_t(frames) * 2, 0.0f), send(std::size_t(frames) * 2, 0.0f);
    for (int pass = 0; pass < passes; ++pass)
        for (const Note& note : song.notes) {
            const long long start = static_cast<long long>(std::llround(note.start * spb * kSampleRate)) + pass * loop_frames;
            // note.instrument must be a valid index into song.instruments.
            RenderNote({song.instruments[note.instrument], note, spb}, dry, send, start, frames);
        }
    AddEcho(dry, send, static_cast<long long>(std::llround(song.echo_beats * spb * kSampleRate)), song.echo_feedback);

    std::vector<float> kept;
    if (song.loop) {
        kept.assign(dry.begin() + loop_frames * 2, dry.end());
    } else {
        // Cut what follows the last sound once it has faded 60 dB below the
        // loudest moment, with a short fade so the cut makes no click.
        float loudest = 1e-9f;
        for (float s : dry) loudest = std::max(loudest, std::fabs(s));
        // A factor of 1e-3 in amplitude is 60 dB.
        const float quiet = loudest * 1e-3f;
        long long last = frames - 1;
        while (last > 0 && std::fabs(dry[last * 2]) < quiet && std::fabs(dry[last * 2 + 1]) < quiet) --last;
        kept.assign(dry.begin(), dry.begin() + (last + 1) * 2);
        // The fade covers up to 441 samples, 10 ms at 44100 Hz; its gain is 0 at the last kept
        // sample and rises towards 1 going back.
        const long long fade = std::min<long long>(441, last + 1);
        for (long long k = 0; k < fade; ++k) {
            const float g = float(k) / float(fade);
            kept[(last - k) * 2] *= g;
            kept[(last - k) * 2 + 1] *= g;
        }
    }

    // Master to the score's peak.
    float loudest = 1e-9f;
    for (float s : kept) loudest = std::max(loudest, std::fabs(s));
    // The 1e-9 floor keeps a silent song from dividing by zero.
    const double gain = song.peak / loudest;
    std::vector<std::int16_t> out(kept.size());
    for (std::size_t k = 0; k < kept.size(); ++k)
        out[k] = static_cast<std::int16_t>(std::clamp(std::lround(kept[k] * gain * 32767.0), -32767L, 32767L));
    return out;
}

}  // namespace music
