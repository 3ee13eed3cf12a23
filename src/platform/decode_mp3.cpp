/*
 * Decodes MP3 bytes already in memory into 16-bit interleaved stereo through mpg123, which pulls
 * its input through a Reader cursor that the read and seek callbacks advance. The library is
 * initialised once per process, and each call gets its own handle. ResampleStereo then converts a
 * decoded sound to another rate by straight-line interpolation. ReadAssetFile fills a byte vector
 * from an asset path, ready for the decoders.
 */
#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "decode.h"
#include "folders.h"

namespace {
// Longer than any sound of the game: a damaged stream cannot claim more.
constexpr size_t kMaxFrames = size_t(44100) * 600;

// Cursor over the caller's bytes; pos stays within 0..size because reads are clamped and
// out-of-range seeks are refused.
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

// Copies at most what is left, so once pos reaches size every read returns 0.
mpg123_ssize_t ReadCallback(void* handle, void* buffer, size_t count) {
  auto* r = static_cast<Reader*>(handle);
  size_t n = std::min(count, r->size - r->pos);
  if (n > 0) std::memcpy(buffer, r->data + r->pos, n);
  r->pos += n;
  return mpg123_ssize_t(n);
}

// A target before 0 or past size gives -1 and leaves pos where it was.
off_t SeekCallback(void* handle, off_t offset, int whence) {
  auto* r = static_cast<Reader*>(handle);
  long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? (long long)r->pos : (long long)r->size;
  long long target = base + offset;
  if (target < 0 || target > (long long)r->size) return -1;
  r->pos = size_t(target);
  return off_t(target);
}
}  // namespace

bool DecodeMp3(const uint8_t* data, size_t size, DecodedSound& out) {
  static std::once_flag init;
  std::call_once(init, [] { mpg123_init(); });
  int err = 0;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) return false;
  // Gapless decoding trims the encoder's delay and padding so loops join.
  mpg123_param(mh, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_STEREO, 0);
  // All output formats are cleared, then only signed 16-bit stereo at these rates is allowed, so
  // the decoder hands back exactly that layout.
  mpg123_format_none(mh);
  const long rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
  for (long r : rates) mpg123_format(mh, r, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  Reader reader{data, size, 0};
  bool ok = mpg123_replace_reader_handle(mh, ReadCallback, SeekCallback, nullptr) == MPG123_OK &&
            mpg123_open_handle(mh, &reader) == MPG123_OK;
  long rate = 0;
  int channels = 0, encoding = 0;
  ok = ok && mpg123_getformat(mh, &rate, &channels, &encoding) == MPG123_OK;
  std::vector<int16_t> samples;
  if (ok) {
    // With the encoder's length tag the decoder knows the exact length up
    // front: decode straight into a buffer of that size. Without it, or
    // past it, the buffer grows.
    // A little slack lets the decoder report its end without a regrowth.
    const off_t known = mpg123_length(mh);
    // For example, a tag of 44100 frames gives 88200 samples plus 8192 of slack; with no usable
    // tag, 1 << 20 samples are reserved.
    samples.resize(known > 0 && size_t(known) <= kMaxFrames ? size_t(known) * 2 + 8192 : 1 << 20);
    size_t used = 0;
    for (;;) {
      if (samples.size() - used < 8192) samples.resize(samples.size() * 2);
      size_t done = 0;
      int rc = mpg123_read(mh, reinterpret_cast<unsigned char*>(samples.data() + used),
                           (samples.size() - used) * 2, &done);
      // mpg123_read counts bytes, and each int16_t sample is two of them.
      used += done / 2;
      // used / 2 is frames, so the cap is 600 seconds at 44100 Hz.
      if (used / 2 > kMaxFrames) {
        ok = false;
        break;
      }
      if (rc == MPG123_DONE) break;
      if (rc == MPG123_NEW_FORMAT) continue;
      if (rc != MPG123_OK) {
        ok = false;
        break;
      }
    }
    samples.resize(used);
  }
  mpg123_close(mh);
  mpg123_delete(mh);
  if (!ok || samples.size() < 2) return false;
  // An odd trailing sample is dropped so that every frame is a whole left/right pair.
  samples.resize(samples.size() & ~size_t(1));
  out.rate = int(rate);
  out.samples = std::move(samples);
  return true;
}

void ResampleStereo(DecodedSound& sound, int rate) {
  if (sound.rate == rate || sound.rate <= 0 || rate <= 0) return;
  size_t in_frames = sound.samples.size() / 2;
  // For example, 1000 frames at 22050 Hz become 2000 frames at 44100 Hz; with step 0.5, output
  // frame 3 lies halfway between input frames 1 and 2.
  size_t out_frames = size_t(double(in_frames) * rate / sound.rate);
  std::vector<int16_t> out(out_frames * 2);
  double step = double(sound.rate) / rate;
  for (size_t i = 0; i < out_frames; ++i) {
    double pos = i * step;
    size_t j = size_t(pos);
    double f = pos - double(j);
    // k is clamped to the last input frame, so the final output frames reuse it instead of reading
    // past the end.
    size_t k = std::min(j + 1, in_frames - 1);
    for (int c = 0; c < 2; ++c) {
      double a = sound.samples[j * 2 + c], b = sound.samples[k * 2 + c];
      out[i * 2 + c] = int16_t(a + (b - a) * f);
    }
  }
  sound.samples = std::move(out);
  sound.rate = rate;
}

bool ReadAssetFile(const char* path, std::vector<uint8_t>& bytes) {
  if (!path) return false;
  std::string name = AssetFolder() + path;
  for (char& c : name)
    if (c == '\\') c = '/';
  FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return false;
  // The vector is cleared only after a successful open, so a missing file leaves its old contents.
  bytes.clear();
  unsigned char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}
