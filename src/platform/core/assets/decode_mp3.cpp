#include <mpg123.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "decode.h"

namespace {
// The densest standard MP3 (8 kbit/s at 24 kHz) holds 24 frames a byte.
constexpr size_t kMostFramesPerByte = 24;
// Room the decoder is handed per read, in samples: more than one MP3
// frame gives.
constexpr size_t kReadRoom = 8192;

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

mpg123_ssize_t ReadCallback(void* handle, void* buffer, size_t count) {
  auto* r = static_cast<Reader*>(handle);
  size_t n = std::min(count, r->size - r->pos);
  if (n > 0) std::memcpy(buffer, r->data + r->pos, n);
  r->pos += n;
  return mpg123_ssize_t(n);
}

off_t SeekCallback(void* handle, off_t offset, int whence) {
  auto* r = static_cast<Reader*>(handle);
  long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? (long long)r->pos : (long long)r->size;
  long long target = base + offset;
  if (target < 0 || target > (long long)r->size) return -1;
  r->pos = size_t(target);
  return off_t(target);
}

// A decoder set up alike for whole decodes, scans and streams, so all three
// give the same samples.
mpg123_handle* NewDecoder(Reader* reader) {
  static std::once_flag init;
  std::call_once(init, [] { mpg123_init(); });
  int err = 0;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) return nullptr;
  // Gapless decoding trims the encoder's delay and padding so loops join.
  mpg123_param(mh, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_STEREO, 0);
  mpg123_format_none(mh);
  const long rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
  for (long r : rates) mpg123_format(mh, r, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_replace_reader_handle(mh, ReadCallback, SeekCallback, nullptr) != MPG123_OK ||
      mpg123_open_handle(mh, reader) != MPG123_OK) {
    mpg123_delete(mh);
    return nullptr;
  }
  return mh;
}

void DeleteDecoder(mpg123_handle* mh) {
  mpg123_close(mh);
  mpg123_delete(mh);
}
}  // namespace

struct Mp3Stream {
  Reader reader;
  mpg123_handle* mh = nullptr;
  bool ended = false;
};

size_t MaxSoundFrames(int rate) { return size_t(kMaxSoundSeconds) * size_t(std::max(rate, 0)); }

size_t DecodeRoomFrames(size_t file_bytes, int64_t tagged_frames, int rate) {
  size_t room = file_bytes <= SIZE_MAX / kMostFramesPerByte ? file_bytes * kMostFramesPerByte : SIZE_MAX;
  if (tagged_frames > 0) room = std::min(room, size_t(tagged_frames));
  return std::min(room, MaxSoundFrames(rate));
}

Decoded DecodeMp3(const uint8_t* data, size_t size, DecodedSound& out) {
  Reader reader{data, size, 0};
  mpg123_handle* mh = NewDecoder(&reader);
  if (!mh) return Decoded::kBroken;
  long rate = 0;
  int channels = 0, encoding = 0;
  const bool ok = mpg123_getformat(mh, &rate, &channels, &encoding) == MPG123_OK;
  Decoded result = ok ? Decoded::kOk : Decoded::kBroken;
  std::vector<int16_t> samples;
  if (ok) {
    // With the encoder's length tag the decoder knows the length up front,
    // but a tag can lie: it only narrows what the bytes could hold. Past
    // that the buffer grows, up to the longest sound allowed.
    const size_t most = MaxSoundFrames(int(rate)) * 2;
    samples.resize(DecodeRoomFrames(size, mpg123_length(mh), int(rate)) * 2 + kReadRoom);
    size_t used = 0;
    for (;;) {
      if (samples.size() - used < kReadRoom) samples.resize(std::min(samples.size() * 2, most + kReadRoom));
      size_t done = 0;
      int rc = mpg123_read(mh, reinterpret_cast<unsigned char*>(samples.data() + used),
                           (samples.size() - used) * 2, &done);
      used += done / 2;
      if (used > most) {
        result = Decoded::kTooLarge;
        break;
      }
      if (rc == MPG123_DONE) break;
      if (rc == MPG123_NEW_FORMAT) continue;
      if (rc != MPG123_OK) {
        result = Decoded::kBroken;
        break;
      }
    }
    samples.resize(used & ~size_t(1));
  }
  DeleteDecoder(mh);
  if (result == Decoded::kOk && samples.empty()) result = Decoded::kBroken;
  if (result != Decoded::kOk) return result;
  // Room the decode did not fill goes back, unless it is only the slack
  // kept for the last read (not worth copying a whole sound for).
  if (samples.capacity() - samples.size() > 2 * kReadRoom) samples.shrink_to_fit();
  out.rate = int(rate);
  out.samples = std::move(samples);
  return Decoded::kOk;
}

Decoded ScanMp3(const uint8_t* data, size_t size, int& rate, size_t& frames) {
  Reader reader{data, size, 0};
  mpg123_handle* mh = NewDecoder(&reader);
  if (!mh) return Decoded::kBroken;
  long file_rate = 0;
  int channels = 0, encoding = 0;
  Decoded result = Decoded::kBroken;
  if (mpg123_getformat(mh, &file_rate, &channels, &encoding) == MPG123_OK && mpg123_scan(mh) == MPG123_OK) {
    const off_t length = mpg123_length(mh);
    if (length > 0) {
      rate = int(file_rate);
      frames = size_t(length);
      result = frames > MaxSoundFrames(rate) ? Decoded::kTooLarge : Decoded::kOk;
    }
  }
  DeleteDecoder(mh);
  return result;
}

Mp3Stream* OpenMp3Stream(const uint8_t* data, size_t size) {
  auto* stream = new Mp3Stream{{data, size, 0}};
  stream->mh = NewDecoder(&stream->reader);
  if (!stream->mh) {
    delete stream;
    return nullptr;
  }
  return stream;
}

size_t ReadMp3Stream(Mp3Stream* stream, int16_t* out, size_t frames) {
  size_t got = 0;
  // A decoder that keeps giving nothing is taken as ended.
  for (int idle = 0; got < frames && !stream->ended && idle < 8;) {
    size_t done = 0;
    const int rc = mpg123_read(stream->mh, reinterpret_cast<unsigned char*>(out + got * 2),
                               (frames - got) * 4, &done);
    got += done / 4;
    idle = done == 0 ? idle + 1 : 0;
    if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) stream->ended = true;
  }
  return got;
}

// Opened afresh rather than sought back: after a damaged stretch the
// decoder's frame index cannot be trusted to find the start again.
void RewindMp3Stream(Mp3Stream* stream) {
  mpg123_close(stream->mh);
  stream->reader.pos = 0;
  stream->ended = mpg123_open_handle(stream->mh, &stream->reader) != MPG123_OK;
}

void SeekMp3Stream(Mp3Stream* stream, size_t frame) {
  RewindMp3Stream(stream);
  if (frame == 0 || stream->ended) return;
  if (mpg123_seek(stream->mh, off_t(frame), SEEK_SET) >= 0) return;
  // A stream the decoder cannot seek in is read through to the place.
  int16_t scratch[4096 * 2];
  for (size_t left = frame; left > 0;) {
    const size_t got = ReadMp3Stream(stream, scratch, std::min<size_t>(left, 4096));
    if (got == 0) return;
    left -= got;
  }
}

void CloseMp3Stream(Mp3Stream* stream) {
  if (!stream) return;
  DeleteDecoder(stream->mh);
  delete stream;
}

PreparedSound PrepareSound(const uint8_t* data, size_t size, int rate) {
  PreparedSound sound;
  int file_rate = 0;
  sound.result = ScanMp3(data, size, file_rate, sound.frames);
  if (sound.result == Decoded::kOk && file_rate == rate && sound.frames > size_t(kStreamSeconds) * size_t(rate)) {
    sound.streamed = true;
    return sound;
  }
  if (sound.result == Decoded::kTooLarge) return sound;
  DecodedSound decoded;
  sound.result = DecodeMp3(data, size, decoded);
  if (sound.result == Decoded::kOk) ResampleStereo(decoded, rate);
  if (sound.result == Decoded::kOk && decoded.samples.empty()) sound.result = Decoded::kBroken;
  sound.frames = decoded.samples.size() / 2;
  sound.samples = std::move(decoded.samples);
  return sound;
}

void ResampleStereo(DecodedSound& sound, int rate) {
  size_t in_frames = sound.samples.size() / 2;
  if (sound.rate == rate || sound.rate <= 0 || rate <= 0 || in_frames == 0) return;
  size_t out_frames = size_t(double(in_frames) * rate / sound.rate);
  std::vector<int16_t> out(out_frames * 2);
  double step = double(sound.rate) / rate;
  for (size_t i = 0; i < out_frames; ++i) {
    double pos = i * step;
    size_t j = size_t(pos);
    double f = pos - double(j);
    size_t k = std::min(j + 1, in_frames - 1);
    for (int c = 0; c < 2; ++c) {
      double a = sound.samples[j * 2 + c], b = sound.samples[k * 2 + c];
      out[i * 2 + c] = int16_t(a + (b - a) * f);
    }
  }
  sound.samples = std::move(out);
  sound.rate = rate;
}
