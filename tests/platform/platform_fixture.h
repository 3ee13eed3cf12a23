// The platform layer on its own, over the headless backend, with small
// picture and sound files written for each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/controls.h"

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes an RGBA picture (0xAARRGGBB words) as a PNG; returns its path.
  std::string WritePng(const std::string& name, int width, int height,
                       const std::vector<uint32_t>& pixels);
  // The same with extra chunks ({type, data}) right after the header.
  std::string WritePngWithChunks(const std::string& name, int width, int height,
                                 const std::vector<uint32_t>& pixels,
                                 const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks);
  // Writes a mono tone of the given length as an MP3 at 44100 Hz.
  std::string WriteMp3(const std::string& name, int milliseconds, double amplitude = 0.5);
  // A tone of exactly frames sample frames at any MP3 rate, 1 or 2 channels,
  // with the length tag that lets the decoder trim it to that length.
  std::vector<uint8_t> Mp3Bytes(int rate, int channels, int frames, double amplitude = 0.5,
                                bool length_tag = true);
  std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes);

  uint32_t At(int x, int y) const { return HeadlessBackBuffer()[y * 800 + x]; }
  // Number of back-buffer pixels that are not black.
  int Lit() const;
  // Bounding box {x0, y0, x1, y1} (inclusive) of the lit pixels.
  std::vector<int> LitBox() const;

  std::filesystem::path folder_;
};
