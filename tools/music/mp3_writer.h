// Encodes the synthesizer's output to MP3 with LAME, at 128 kbit/s CBR.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace music {

// Writes interleaved 44100 Hz stereo samples to an MP3 file with a LAME
// tag, so a gapless decoder (libmpg123) gives back exactly this many
// samples. For a loop, a little of its end is encoded before its start and
// a little of its start after its end, and the tag tells the decoder to
// drop them: the encoder then sees the loop as the endless round it is.
bool WriteMp3(const std::string& path, const std::vector<std::int16_t>& samples, bool loop, std::string& error);

}  // namespace music
