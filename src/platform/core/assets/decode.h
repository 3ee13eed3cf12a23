// File decoders behind LoadSprite and LoadClip, usable on bytes alone (so
// they can be fuzzed), with the limits on what one asset may cost. Internal
// to the platform layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum class Decoded { kOk, kBroken, kTooLarge };

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgba;  // 0xAARRGGBB, row after row, colours as stored
};

// Pictures: no side longer than this, and no more pixels than a 4096
// square (a damaged header can claim gigapixels).
constexpr int kMaxPictureSide = 8192;
constexpr uint64_t kMaxPicturePixels = 4096ull * 4096ull;
constexpr size_t kMaxPictureFileBytes = size_t(32) << 20;

// keep_going, when given, is asked every few rows whether the picture is
// still wanted (a close asked for during a long decode); a no ends the
// decode as kBroken.
Decoded DecodePng(const uint8_t* data, size_t size, DecodedImage& out, bool (*keep_going)() = nullptr);

struct DecodedSound {
  int rate = 0;
  std::vector<int16_t> samples;  // stereo, interleaved
};

// Sounds: longer than any of the game's, counted in playing time whatever
// the rate, and a file size no ten-minute MP3 comes near.
constexpr int kMaxSoundSeconds = 600;
constexpr size_t kMaxSoundFileBytes = size_t(32) << 20;
// Most stereo frames a sound at this rate may hold.
size_t MaxSoundFrames(int rate);
// Frames to make room for before decoding: what the file's length tag
// says, but never more than its bytes can hold or a sound may last.
size_t DecodeRoomFrames(size_t file_bytes, int64_t tagged_frames, int rate);

// kTooLarge: longer than kMaxSoundSeconds.
Decoded DecodeMp3(const uint8_t* data, size_t size, DecodedSound& out);
// Long sounds are decoded while they play. ScanMp3 walks every frame
// header without decoding: the rate, and the exact length (trimmed as by
// the gapless decode) that DecodeMp3 would give.
Decoded ScanMp3(const uint8_t* data, size_t size, int& rate, size_t& frames);
// A decoder over bytes that outlive it, giving the samples DecodeMp3 gives,
// a stretch at a time.
struct Mp3Stream;
Mp3Stream* OpenMp3Stream(const uint8_t* data, size_t size);  // nullptr if it cannot
// Up to frames stereo frames into out; fewer only at the end of the sound
// or where it breaks off.
size_t ReadMp3Stream(Mp3Stream* stream, int16_t* out, size_t frames);
// Back to the first frame, as freshly opened.
void RewindMp3Stream(Mp3Stream* stream);
// To the given frame, as if that many had been read from the start.
void SeekMp3Stream(Mp3Stream* stream, size_t frame);
void CloseMp3Stream(Mp3Stream* stream);

// Sounds longer than this (the music) are decoded while they play.
constexpr int kStreamSeconds = 10;

// A sound file made ready to play at a rate: long music at that rate only
// scanned (streamed then holds its length in frames), anything else
// decoded and resampled into samples. A sound too short to last one frame
// at the rate is broken.
struct PreparedSound {
  Decoded result = Decoded::kBroken;
  bool streamed = false;
  size_t frames = 0;
  std::vector<int16_t> samples;
};
PreparedSound PrepareSound(const uint8_t* data, size_t size, int rate);

// Linear resampling of interleaved stereo to another rate. May leave no
// frame at all from a very short sound.
void ResampleStereo(DecodedSound& sound, int rate);
