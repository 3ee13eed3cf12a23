// File decoders behind LoadSprite and LoadClip, usable on bytes alone (so
// they can be fuzzed). Internal to the platform layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgba;  // 0xAARRGGBB, row after row
};

struct DecodedSound {
  int rate = 0;
  std::vector<int16_t> samples;  // stereo, interleaved
};

bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out);
bool DecodeMp3(const uint8_t* data, size_t size, DecodedSound& out);
// Linear resampling of interleaved stereo to another rate.
void ResampleStereo(DecodedSound& sound, int rate);

// Reads the whole file of an asset path from the asset folder (folders.h),
// the lists' '\' separator mapped to '/'.
bool ReadAssetFile(const char* path, std::vector<uint8_t>& bytes);
