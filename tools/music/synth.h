// Our small synthesizer: renders a score to 44100 Hz stereo, mastered to
// the score's peak. Deterministic: the same score gives the same samples.
#pragma once
#include <cstdint>
#include <vector>

#include "score.h"

namespace music {

constexpr int kSampleRate = 44100;

// Interleaved stereo 16-bit samples. A loop is rendered so that its last
// sample runs on into its first: the tails of the notes at the end (and
// their echoes) sound again at the start.
std::vector<std::int16_t> Render(const Song& song);

}  // namespace music
