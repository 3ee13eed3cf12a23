/*
 * Gives platform tests a scratch folder and a started headless platform, and writes inputs into
 * that folder. SetUp clears the folder, resets and starts the platform and targets a cleared back
 * buffer; TearDown stops the platform and deletes the folder. Pictures are written with libpng's
 * simple writer, and MP3s are encoded with LAME. Lit and LitBox read the 800 by 600 back buffer.
 */
#include "platform_fixture.h"

#include <lame/lame.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <numbers>
#include <cstring>
#include <fstream>

#include "platform/window.h"

namespace fs = std::filesystem;

void PlatformTest::SetUp() {
  // The process id and test name keep concurrent runs and separate tests out of each other's
  // folders; a folder left by an earlier run is removed first.
  folder_ = fs::temp_directory_path() /
            ("vermina-platform-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  HeadlessReset();
  // A failed ASSERT here stops the test before its body runs.
  ASSERT_EQ(StartPlatform(), 0);
  ASSERT_EQ(TargetBackBuffer(-2), 0);
  // Cleared so that Lit counts only what the test itself draws.
  ClearBackBuffer();
}

void PlatformTest::TearDown() {
  StopPlatform();
  fs::remove_all(folder_);
}

namespace {
// libpng's simple writer set up for a BGRA picture of this size.
png_image BgraImage(int width, int height) {
  png_image image;
  // libpng's simplified API expects the whole structure zeroed apart from the fields set below.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_BGRA;
  return image;
}
}  // namespace

std::string PlatformTest::WritePng(const std::string& name, int width, int height,
                                   const std::vector<uint32_t>& pixels) {
  std::string path = (folder_ / name).string();
  png_image image = BgraImage(width, height);
  // A row stride of 0 means tightly packed rows, so pixels must hold width times height values.
  EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr), 0);
  return path;
}

namespace {
// Bitwise CRC-32 with the reflected polynomial, as PNG chunks carry. 0u - (crc & 1) is all ones
// when the low bit is set, so the polynomial is XORed in only then.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}
}  // namespace

// The picture is encoded in memory and then rebuilt chunk by chunk. Each chunk is 4 length bytes,
// 4 type bytes, its data and a 4-byte CRC, so it occupies 12 + length bytes. The colour chunks are
// dropped, and the chunks asked for are placed straight after IHDR.
std::string PlatformTest::WritePngWithChunks(
    const std::string& name, int width, int height, const std::vector<uint32_t>& pixels,
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
  png_image image = BgraImage(width, height);
  png_alloc_size_t size = 0;
  // The first call only reports the needed size, and the second fills a buffer of that size.
  EXPECT_NE(png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr), 0);
  std::vector<uint8_t> file(size);
  EXPECT_NE(png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr), 0);
  file.resize(size);
  // The writer adds an sRGB chunk of its own: only the chunks asked for
  // describe the colours. They follow the header chunk.
  auto big32 = [&](size_t at) {
    return uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 | uint32_t(file[at + 2]) << 8 | file[at + 3];
  };
  // The 8-byte signature.
  std::vector<uint8_t> out(file.begin(), file.begin() + 8);
  for (size_t at = 8; at + 12 <= file.size();) {
    const size_t length = big32(at);
    const std::string type(file.begin() + long(at) + 4, file.begin() + long(at) + 8);
    if (type != "sRGB" && type != "gAMA" && type != "cHRM" && type != "iCCP")
      out.insert(out.end(), file.begin() + long(at), file.begin() + long(at + 12 + length));
    if (type == "IHDR") {
      for (const auto& [extra_type, data] : chunks) {
        PutBig32(out, uint32_t(data.size()));
        // The CRC covers the type and data but not the length, so it starts after the length is
        // written.
        const size_t from = out.size();
        out.insert(out.end(), extra_type.begin(), extra_type.end());
        out.insert(out.end(), data.begin(), data.end());
        PutBig32(out, Crc32(out.data() + from, out.size() - from));
      }
    }
    at += 12 + length;
  }
  file = std::move(out);
  return WriteBytes(name, file);
}

std::vector<uint8_t> PlatformTest::Mp3Bytes(int rate, int channels, int frames, double amplitude,
                                            bool length_tag) {
  lame_global_flags* lame = lame_init();
  lame_set_in_samplerate(lame, rate);
  lame_set_out_samplerate(lame, rate);
  lame_set_num_channels(lame, channels);
  // The same buffer feeds both channels, so stereo output carries the same tone left and right.
  lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
  // Low rates need this much for the first frame to hold the length tag.
  lame_set_brate(lame, 64);
  lame_set_bWriteVbrTag(lame, length_tag ? 1 : 0);
  lame_set_write_id3tag_automatic(lame, 0);
  lame_init_params(lame);
  std::vector<short> pcm(size_t(frames) + 1);
  for (int i = 0; i < frames; ++i)
    pcm[size_t(i)] = short(amplitude * 32767 * std::sin(2 * std::numbers::pi * 440.0 * i / rate));
  std::vector<unsigned char> out(size_t(frames) * 5 / 4 + 7200 + 16384);
  int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), frames, out.data(), int(out.size()));
  // The flush appends the frames LAME still holds after the n bytes already written.
  n += lame_encode_flush(lame, out.data() + n, int(out.size()) - n);
  out.resize(size_t(n));
  if (length_tag) {
    // The LAME tag over the first frame lets the decoder trim delay and padding.
    unsigned char tag[2880];
    size_t tag_size = lame_get_lametag_frame(lame, tag, sizeof tag);
    // The tag overwrites the first frame only when it fits within what was encoded.
    if (tag_size > 0 && tag_size <= out.size()) std::memcpy(out.data(), tag, tag_size);
  }
  lame_close(lame);
  return std::vector<uint8_t>(out.begin(), out.end());
}

std::string PlatformTest::WriteMp3(const std::string& name, int milliseconds, double amplitude) {
  // 44100 Hz mono; 300 ms gives 44100 * 300 / 1000 = 13230 samples.
  return WriteBytes(name, Mp3Bytes(44100, 1, 44100 * milliseconds / 1000, amplitude));
}

std::string PlatformTest::WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = (folder_ / name).string();
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

int PlatformTest::Lit() const {
  int n = 0;
  // Any pixel with a non-zero value counts, whatever its channels hold.
  for (int i = 0; i < 800 * 600; ++i) n += HeadlessBackBuffer()[i] != 0;
  return n;
}

std::vector<int> PlatformTest::LitBox() const {
  // Inclusive {min x, min y, max x, max y}; with nothing lit it stays {800, 600, -1, -1}, with
  // each maximum below its minimum.
  std::vector<int> box{800, 600, -1, -1};
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (At(x, y)) {
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
      }
  return box;
}
