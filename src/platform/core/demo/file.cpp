/*
 * Writes and reads the demo file: a header holding the start-up frame, chunks of encoded frames,
 * and an end mark holding the frame total, each closed by a CRC over its own bytes.
 * EncodeDemoHeader resets a DemoCodeState (keys, last clock reading, steps between readings).
 * AddDemoFrame then codes each frame against that state into the writer's payload, and
 * TakeDemoChunk and EncodeDemoEnd wrap that payload. ReadDemo checks the whole file with a Decoder
 * that writes no frames and notes where each good chunk's payload lies. StartDemoCursor and
 * NextDemoFrame then decode those payloads in order. Encoder and decoder change the state in the
 * same way, so chunks decode correctly only in file order, starting from the state start-up left.
 */
#include "file.h"

#include <cstring>
#include <utility>

namespace {
const char kMagic[kDemoMagicBytes] = {'V', 'R', 'M', 'D', 'E', 'M', 'O', '\n'};
// Largest single step a full frame may hold; the reader refuses more.
constexpr int64_t kMaxStep = int64_t(1) << 32;    // one step of the clock: 49 days
constexpr int64_t kMaxClock = int64_t(1) << 53;   // the clock of a whole run
constexpr size_t kMaxPayload = size_t(1) << 20;
constexpr size_t kMaxVersion = 64;
// Largest frame count in one chunk header.
constexpr int kMaxChunkFrames = 65536;
constexpr unsigned char kChunkTag = 'F', kEndTag = 'E';
// Frame codes: the first byte of a frame.
constexpr unsigned kSimpleEnd = 0x40;  // 0x00..0x3F: first step, keys and count as before
// The code stores the count minus one: 0x40 is one repeated frame and 0x7F is 64.
constexpr unsigned kRepeatEnd = 0x80;  // 0x40..0x7F: 1..64 frames like the one before
constexpr unsigned kFull = 0x80;       // keys, count and every step written out
// The low six bits hold the first step (0..63), and the next byte holds the reading count in its
// high four bits and the bump index in its low four.
constexpr unsigned kCompact = 0xC0;    // 0xC0..0xFF: first step, then a byte of count and bump
constexpr unsigned kHasKeys = 1, kHasSaves = 2;

// Table-driven CRC-32; the table is filled on the first call and reused after that.
uint32_t Crc32(const unsigned char* p, size_t n) {
  static uint32_t table[256];
  static bool made = false;
  if (!made) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    made = true;
  }
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Seven bits per byte, low bits first, with the high bit set on every byte but the last; 300
// becomes 0xAC 0x02.
void PutVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out += char(0x80 | (v & 0x7F));
    v >>= 7;
  }
  out += char(v);
}

// Little-endian, writing only the low `bytes` bytes of v.
void PutLe(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// Appends the CRC of out from `from` to its end; every caller passes 0, so the sum covers the
// whole record.
void PutCrc(std::string& out, size_t from) {
  PutLe(out, Crc32(reinterpret_cast<const unsigned char*>(out.data()) + from, out.size() - from), 4);
}

// Reads bytes [at, end) of a file held in memory; every read checks its end.
struct Reader {
  const unsigned char* p;
  size_t at, end;
  bool Byte(unsigned& v) {
    if (at >= end) return false;
    v = p[at++];
    return true;
  }
  bool Le(uint64_t& v, int bytes) {
    // Compares what is left against the width, so that at + bytes cannot overflow (at never passes
    // end).
    if (end - at < size_t(bytes)) return false;
    v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(p[at + size_t(i)]) << (8 * i);
    at += size_t(bytes);
    return true;
  }
  // A varint no larger than most.
  bool Varint(uint64_t& v, uint64_t most) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      unsigned b;
      if (!Byte(b)) return false;
      v |= uint64_t(b & 0x7F) << shift;
      if (!(b & 0x80)) return v <= most;
    }
    return false;
  }
};

// Turns steps back into absolute readings from the reading before the frame: last 1000 with steps
// {5,0,1} gives clock {1005,1005,1006}.
void SetFrameFromSteps(const DemoCodeState& before, const DemoCodeState& after, DemoFrame* out) {
  if (!out) return;
  out->keys = after.keys;
  out->clock.resize(after.steps.size());
  int64_t t = before.last_reading;
  for (size_t i = 0; i < after.steps.size(); ++i) out->clock[i] = t += after.steps[i];
}

int64_t StepSum(const std::vector<int64_t>& steps) {
  int64_t sum = 0;
  for (int64_t s : steps) sum += s;
  return sum;
}

// One frame's code; the frame is written to out unless out is null (a check
// of the file needs only the sums). repeats counts frames still owed by a
// repeat code.
struct Decoder {
  DemoCodeState state;
  int64_t step_sum = 0;
  // True lets a simple code set only steps[0]; false makes it zero the others first.
  bool rest_zero = true;  // every step after the first is 0
  // Frames still owed by a repeat code: each call pays one off without reading a byte.
  int repeats = 0;

  // False gives out only the keys and an empty clock, for a caller that reads the steps from the
  // state.
  bool readings_out = true;  // the frame's readings written to out, not only its keys

  bool Advance(DemoFrame* out, int64_t sum, const DemoCodeState& before, std::string& why) {
    // Refuses a frame that would carry the clock past kMaxClock.
    if (state.last_reading + sum > kMaxClock) return why = "clock beyond its range", false;
    state.last_reading += sum;
    if (readings_out) {
      SetFrameFromSteps(before, state, out);
    } else if (out) {
      out->keys = state.keys;
      out->clock.clear();
    }
    return true;
  }

  bool Frame(Reader& r, DemoFrame* out, std::string& why) {
    if (out) out->saves.clear();
    // The keys and last reading before this frame, which SetFrameFromSteps counts from.
    const DemoCodeState before{state.keys, state.last_reading, {}};
    if (repeats > 0) {
      --repeats;
      return Advance(out, step_sum, before, why);
    }
    unsigned code;
    if (!r.Byte(code)) return why = "a frame cut short", false;
    // Simple code: same count of readings and same keys, the code as the first step and the rest
    // zero. With no readings at all only code 0 makes sense.
    if (code < kSimpleEnd) {
      if (state.steps.empty()) {
        if (code != 0) return why = "a clock step with no reading", false;
      } else {
        if (!rest_zero) std::fill(state.steps.begin() + 1, state.steps.end(), 0);
        rest_zero = true;
        state.steps[0] = code;
        step_sum = code;
      }
      return Advance(out, step_sum, before, why);
    }
    // A repeat code plays one frame now and owes the rest: 0x7F gives 63 owed plus this one.
    if (code < kRepeatEnd) {
      repeats = int(code - kSimpleEnd);
      return Advance(out, step_sum, before, why);
    }
    if (code >= kCompact) {
      // Up to 15 readings, one of which may be a millisecond after the one
      // before it: the frame crossed a tick of the clock.
      unsigned shape;
      if (!r.Byte(shape)) return why = "a frame cut short", false;
      const unsigned count = shape >> 4, bump = shape & 15;
      // A count of zero is allowed only with first step 0 (code 0xC0). A bump must name a later
      // reading, 1 to count-1, because 0 means no bump.
      if ((count == 0 && code != kCompact) || (bump != 0 && bump >= count))
        return why = "a bad compact frame", false;
      state.steps.assign(count, 0);
      if (count > 0) state.steps[0] = code - kCompact;
      if (bump != 0) state.steps[bump] = 1;
      step_sum = StepSum(state.steps);
      rest_zero = bump == 0;
      return Advance(out, step_sum, before, why);
    }
    // Codes 0x80..0xBF other than kFull are not used.
    if (code != kFull) return why = "an unknown frame code", false;
    uint64_t flags, count, v;
    if (!r.Varint(flags, kHasKeys | kHasSaves)) return why = "unknown frame flags", false;
    if (!r.Varint(count, kDemoMaxReadings)) return why = "too many clock readings in a frame", false;
    state.steps.resize(count);
    step_sum = 0;
    rest_zero = true;
    for (uint64_t i = 0; i < count; ++i) {
      if (!r.Varint(v, kMaxStep)) return why = "a clock step out of range", false;
      state.steps[i] = int64_t(v);
      step_sum += int64_t(v);
      if (i > 0 && v != 0) rest_zero = false;
    }
    // The keys come only when they changed; otherwise the state keeps the last ones.
    if (flags & kHasKeys) {
      if (!r.Varint(v, (1u << kDemoKeyCount) - 1)) return why = "keys out of range", false;
      state.keys = unsigned(v);
    }
    if (!Advance(out, step_sum, before, why)) return false;
    // Saves come after the steps and keys and belong to this frame only; a count of zero is
    // refused because the encoder leaves the flag off then.
    if (flags & kHasSaves) {
      if (!r.Varint(count, kDemoMaxSaves) || count == 0) return why = "a bad count of saves", false;
      for (uint64_t i = 0; i < count; ++i) {
        unsigned saved;
        if (!r.Byte(saved) || saved > 1) return why = "a bad save outcome", false;
        if (out) out->saves.push_back(saved == 1);
      }
    }
    return true;
  }
};

// Writes the frame as code, flags, reading count, each step, changed keys, then saves, and moves
// the state to this frame's steps, keys and last reading.
void EncodeFull(std::string& out, DemoCodeState& state, const DemoFrame& frame) {
  out += char(kFull);
  const unsigned flags = (frame.keys != state.keys ? kHasKeys : 0) | (frame.saves.empty() ? 0 : kHasSaves);
  PutVarint(out, flags);
  PutVarint(out, frame.clock.size());
  state.steps.clear();
  int64_t t = state.last_reading;
  for (int64_t reading : frame.clock) {
    state.steps.push_back(reading - t);
    PutVarint(out, uint64_t(reading - t));
    t = reading;
  }
  state.last_reading = t;
  if (flags & kHasKeys) PutVarint(out, frame.keys);
  state.keys = frame.keys;
  if (flags & kHasSaves) {
    PutVarint(out, frame.saves.size());
    for (bool s : frame.saves) out += char(s ? 1 : 0);
  }
}

// Writes owed repeats in codes of at most 64: 70 pending becomes 0x7F (64) then 0x45 (6).
void FlushRepeats(DemoChunkWriter& w) {
  while (w.pending_repeats > 0) {
    const int n = w.pending_repeats > 64 ? 64 : w.pending_repeats;
    w.payload += char(kSimpleEnd + unsigned(n - 1));
    w.pending_repeats -= n;
  }
}
}  // namespace

bool StartsAsDemo(const unsigned char* bytes, size_t size) {
  return size >= sizeof kMagic && std::memcmp(bytes, kMagic, sizeof kMagic) == 0;
}

// Bit i of a frame's keys stands for snapshot entry kDemoKeys[i].
const int kDemoKeys[kDemoKeyCount] = {0x2C, 0x2D, 0x2E, 0x19, 0xC8, 0xD0, 0xCB, 0xCD};

// The state is reset first, so the start-up frame is coded in full against zero. It is
// length-prefixed, and the CRC covers every header byte from the magic on. A money_bytes of -1 is
// stored as 0xFF.
std::string EncodeDemoHeader(const DemoHeader& header, DemoCodeState& state) {
  std::string out(kMagic, sizeof kMagic);
  PutLe(out, uint64_t(header.format), 2);
  const std::string version = header.game_version.substr(0, kMaxVersion);
  out += char(version.size());
  out += version;
  PutLe(out, header.seed, 8);
  out += char(header.money_bytes < 0 ? 0xFF : header.money_bytes);
  for (int i = 0; i < header.money_bytes; ++i) out += char(header.money[i]);
  state = DemoCodeState{};
  std::string start;
  EncodeFull(start, state, header.start_up);
  PutVarint(out, start.size());
  out += start;
  PutCrc(out, 0);
  return out;
}

// Picks the smallest code that fits, in order. An unchanged frame (same keys, no saves, same
// steps) is only counted as a pending repeat. Next come a simple code, then a compact code, then a
// full frame. Any other code first flushes the repeats, so frames keep their order.
void AddDemoFrame(DemoChunkWriter& w, const DemoFrame& frame) {
  DemoCodeState& s = w.state;
  ++w.frames;
  // Steps of this frame, to compare with the frame before.
  bool same_steps = frame.clock.size() == s.steps.size();
  bool rest_zero = true;
  int64_t t = s.last_reading;
  for (size_t i = 0; i < frame.clock.size(); ++i) {
    const int64_t step = frame.clock[i] - t;
    t = frame.clock[i];
    if (same_steps && step != s.steps[i]) same_steps = false;
    if (i > 0 && step != 0) rest_zero = false;
  }
  const bool plain = frame.keys == s.keys && frame.saves.empty();
  if (plain && same_steps) {
    ++w.pending_repeats;
    s.last_reading = t;
    return;
  }
  FlushRepeats(w);
  const int64_t first = frame.clock.empty() ? 0 : frame.clock[0] - s.last_reading;
  // A simple code needs the same reading count, every step after the first zero, and a first step
  // below 0x40.
  if (plain && !frame.clock.empty() && frame.clock.size() == s.steps.size() && rest_zero && first < 0x40) {
    w.payload += char(first);
    s.steps.assign(frame.clock.size(), 0);
    s.steps[0] = first;
    s.last_reading = t;
    return;
  }
  // Keys as before, up to 15 readings, at most one step of 1 after the first.
  if (plain && frame.clock.size() < 16 && first < 0x40) {
    // Traced from last reading 1000, clock {1005,1005,1006,1006} gives first 5 and bump 2, written
    // as 0xC5 then 0x42.
    unsigned bump = 0;
    bool fits = true;
    for (size_t i = 1; i < frame.clock.size() && fits; ++i) {
      const int64_t step = frame.clock[i] - frame.clock[i - 1];
      if (step == 0) continue;
      if (step == 1 && bump == 0) bump = unsigned(i);
      else fits = false;
    }
    if (fits) {
      w.payload += char(kCompact + unsigned(first));
      w.payload += char(frame.clock.size() << 4 | bump);
      s.steps.assign(frame.clock.size(), 0);
      if (!frame.clock.empty()) s.steps[0] = first;
      if (bump) s.steps[bump] = 1;
      s.last_reading = t;
      return;
    }
  }
  // Anything else, keys or saves included, is coded in full.
  EncodeFull(w.payload, s, frame);
}

// Gives an empty string when no frame was added; the state stays as it is, so the next chunk
// builds on this one.
std::string TakeDemoChunk(DemoChunkWriter& w) {
  FlushRepeats(w);
  if (w.frames == 0) return {};
  std::string out(1, char(kChunkTag));
  PutVarint(out, uint64_t(w.frames));
  PutVarint(out, w.payload.size());
  out += w.payload;
  PutCrc(out, 0);
  w.payload.clear();
  w.frames = 0;
  return out;
}

std::string EncodeDemoEnd(int64_t frames) {
  std::string out(1, char(kEndTag));
  PutVarint(out, uint64_t(frames));
  PutCrc(out, 0);
  return out;
}

bool ReadDemo(const std::string& bytes, DemoReading& reading, std::string& error) {
  reading = DemoReading{};
  Reader r{reinterpret_cast<const unsigned char*>(bytes.data()), 0, bytes.size()};
  // The caller reads one byte past the limit, so a larger file shows here.
  if (bytes.size() > kDemoMaxFileBytes) return error = "is larger than any demo (over 16 MB)", false;
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return error = "is not a demo of this game", false;
  r.at = sizeof kMagic;
  DemoHeader& h = reading.header;
  uint64_t v;
  unsigned b;
  if (!r.Le(v, 2)) return error = "is cut short in its header", false;
  if (v > uint64_t(kDemoFormat))
    return error = "was made by a newer game (demo format " + std::to_string(v) + "; this game plays format " +
                   std::to_string(kDemoFormat) + ")", false;
  if (v == 0) return error = "has a damaged header (format 0)", false;
  h.format = int(v);
  // The version length byte must fit in what is left of the file.
  if (!r.Byte(b) || r.end - r.at < b) return error = "is cut short in its header", false;
  if (b > kMaxVersion) return error = "has a damaged header (a game version over 64 bytes)", false;
  h.game_version.assign(bytes, r.at, b);
  r.at += b;
  if (!r.Le(h.seed, 8) || !r.Byte(b)) return error = "is cut short in its header", false;
  if (b > 4 && b != 0xFF) return error = "has a damaged header (a money file of " + std::to_string(b) + " bytes)", false;
  h.money_bytes = b == 0xFF ? -1 : int(b);
  for (int i = 0; i < h.money_bytes; ++i)
    if (!r.Byte(b)) return error = "is cut short in its header", false;
    else h.money[i] = (unsigned char)b;
  uint64_t start_len;
  // The four extra bytes are the header CRC that follows start-up.
  if (!r.Varint(start_len, kMaxPayload) || r.end - r.at < start_len + 4) return error = "is cut short in its header", false;
  Reader start{r.p, r.at, r.at + size_t(start_len)};
  r.at += size_t(start_len);
  // The header CRC covers everything from the magic to the end of start-up.
  const uint32_t crc = Crc32(r.p, r.at);
  if (!r.Le(v, 4) || v != crc) return error = "has a damaged header (its checksum is wrong)", false;
  Decoder check;
  std::string why;
  if (!check.Frame(start, &h.start_up, why)) return error = "has a damaged header (" + why + ")", false;
  // Start-up is one frame: a repeat code there would owe frames to the first
  // chunk that no frame of a recording can.
  if (start.at != start.end || check.repeats != 0) return error = "has a damaged header (its start-up is not one frame)", false;
  // The state the first chunk is coded against; the cursor starts from it.
  reading.after_start_up = check.state;

  // The chunks: each must be whole, checked and consistent; the frames play
  // up to the first one that is not. Each is checked in place: the frame
  // state, as large as 65535 readings, is never copied, so a file of many
  // small chunks after one large frame reads as fast as any.
  for (;;) {
    const size_t chunk_at = r.at;
    unsigned tag;
    if (!r.Byte(tag)) {
      reading.problem = "is cut short (the recording did not end)";
      return true;
    }
    if (tag == kEndTag) {
      uint64_t total, sum;
      if (!r.Varint(total, uint64_t(kDemoMaxFrames)) || !r.Le(sum, 4)) {
        reading.problem = "is cut short in its end mark";
        return true;
      }
      // The end mark's CRC covers its tag and total.
      if (sum != Crc32(r.p + chunk_at, r.at - 4 - chunk_at)) reading.problem = "has a damaged end mark";
      else if (int64_t(total) != reading.frames)
        reading.problem =
            "says it holds " + std::to_string(total) + " frames, but its chunks hold " + std::to_string(reading.frames);
      else if (r.at != r.end)
        reading.problem = "is longer than it says (" + std::to_string(r.end - r.at) + " bytes after its end)";
      return true;
    }
    uint64_t count, length;
    if (tag != kChunkTag) {
      reading.problem = "is damaged (an unknown chunk)";
      return true;
    }
    // Zero frames or a length above kMaxPayload are refused. A cut-off varint is told apart from a
    // bad one by whether the file ran out.
    if (!r.Varint(count, kMaxChunkFrames) || count == 0 || !r.Varint(length, kMaxPayload)) {
      reading.problem = r.at >= r.end ? "is cut short (the recording did not end)" : "is damaged (a bad chunk)";
      return true;
    }
    // Covers the payload plus its four CRC bytes, so the read below cannot fail.
    if (r.end - r.at < length + 4) {
      reading.problem = "is cut short (the recording did not end)";
      return true;
    }
    const size_t payload_at = r.at;
    r.at += size_t(length);
    uint64_t sum = 0;
    r.Le(sum, 4);
    // The chunk CRC covers the tag, count, length and payload.
    if (sum != Crc32(r.p + chunk_at, payload_at + length - chunk_at)) {
      reading.problem = "is damaged (a chunk's checksum is wrong)";
      return true;
    }
    if (reading.frames + int64_t(count) > kDemoMaxFrames) {
      reading.problem = "is longer than any demo";
      return true;
    }
    // A damaged chunk ends the reading, so check needs no copy to go back to.
    Reader p{r.p, payload_at, payload_at + size_t(length)};
    // Every problem after the header still returns true: the frames of the good chunks before it
    // stay playable, and the reason goes in reading.problem.
    for (uint64_t i = 0; i < count; ++i)
      if (!check.Frame(p, nullptr, why)) {
        reading.problem = "is damaged (" + why + ")";
        return true;
      }
    // A chunk must end exactly where its frames do and owe no repeats, so the cursor never carries
    // a repeat into the next chunk.
    if (p.at != p.end || check.repeats != 0) {
      reading.problem = "is damaged (a chunk holds other than it says)";
      return true;
    }
    // Offset and length into bytes, so the cursor can decode in place.
    reading.payloads.emplace_back(payload_at, size_t(length));
    reading.chunk_frames.push_back(int(count));
    reading.frames += int64_t(count);
  }
}

void StartDemoCursor(DemoCursor& c, const std::string& bytes, const DemoReading& reading) {
  c = DemoCursor{};
  c.bytes = &bytes;
  c.reading = &reading;
  // The first chunk builds on the state start-up left, as the reader found it.
  c.state = reading.after_start_up;
  c.step_sum = StepSum(c.state.steps);
  // The reader's rest_zero at the end of start-up is not kept, so the first simple code zeroes the
  // steps after the first.
  c.rest_zero = false;
}

bool NextDemoFrame(DemoCursor& c, DemoFrame& frame, bool readings) {
  // Moves past each chunk whose payload is used up, but not while a repeat still owes frames from
  // it.
  while (c.chunk < c.reading->payloads.size() && c.at >= c.reading->payloads[c.chunk].second &&
         c.repeats_left == 0)
    ++c.chunk, c.at = 0;
  // False after the last counted frame, and also past the last chunk.
  if (c.frame >= c.reading->frames || c.chunk >= c.reading->payloads.size()) return false;
  const auto [offset, length] = c.reading->payloads[c.chunk];
  Reader r{reinterpret_cast<const unsigned char*>(c.bytes->data()), offset + c.at, offset + length};
  // The state moves in and out: a frame costs its own readings, never
  // a copy of the frame before.
  Decoder d;
  d.state = std::move(c.state);
  d.step_sum = c.step_sum;
  d.rest_zero = c.rest_zero;
  d.repeats = c.repeats_left;
  d.readings_out = readings;
  std::string why;
  const bool played = d.Frame(r, &frame, why);
  c.state = std::move(d.state);
  c.step_sum = d.step_sum;
  c.rest_zero = d.rest_zero;
  c.repeats_left = d.repeats;
  if (!played) return false;  // checked by ReadDemo: never here
  c.at = r.at - offset;
  ++c.frame;
  return true;
}

// Folds each of the 800 × 600 words in by xor then multiply, so equal screens give equal hashes.
uint64_t DemoPixelHash(const uint32_t* pixels) {
  uint64_t hash = 1469598103934665603ull;
  for (int i = 0; i < 800 * 600; ++i) hash = (hash ^ pixels[i]) * 1099511628211ull;
  return hash;
}
