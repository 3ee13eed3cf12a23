#include "mp3_writer.h"

#include <lame/lame.h>

#include <cstdio>
#include <cstring>

namespace music {

namespace {

// The LAME tag's own check sum: CRC-16 (polynomial 0x8005, bits reversed).
std::uint16_t Crc16(const unsigned char* data, std::size_t size) {
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

// Adds extra samples to the delay and padding the tag announces. The tag
// sits in the first frame: "Info" (or "Xing"), then 120 bytes on "LAME";
// the delay and padding are two 12-bit numbers 21 bytes after "LAME", and
// the tag's check sum covers the frame's first 190 bytes.
bool WidenTrim(std::vector<unsigned char>& mp3, int extra_delay, int extra_padding) {
    for (std::size_t i = 0; i + 200 < mp3.size() && i < 64; ++i) {
        if (std::memcmp(&mp3[i], "Info", 4) != 0 && std::memcmp(&mp3[i], "Xing", 4) != 0) continue;
        const std::size_t lame = i + 120;
        if (std::memcmp(&mp3[lame], "LAME", 4) != 0) return false;
        const std::size_t crc_at = lame + 34;  // 190 bytes into the frame
        if (Crc16(mp3.data(), crc_at) != ((mp3[crc_at] << 8) | mp3[crc_at + 1])) return false;
        unsigned char* dp = &mp3[lame + 21];
        int delay = (dp[0] << 4) | (dp[1] >> 4);
        int padding = ((dp[1] & 15) << 8) | dp[2];
        delay += extra_delay;
        padding += extra_padding;
        if (delay > 4095 || padding > 4095) return false;
        dp[0] = std::uint8_t(delay >> 4);
        dp[1] = std::uint8_t(((delay & 15) << 4) | (padding >> 8));
        dp[2] = std::uint8_t(padding & 255);
        const std::uint16_t crc = Crc16(mp3.data(), crc_at);
        mp3[crc_at] = std::uint8_t(crc >> 8);
        mp3[crc_at + 1] = std::uint8_t(crc & 255);
        return true;
    }
    return false;
}

}  // namespace

bool WriteMp3(const std::string& path, const std::vector<std::int16_t>& samples, bool loop, std::string& error) {
    const int frames = int(samples.size() / 2);
    // Two MP3 granules' worth of wrap-around on each side of a loop.
    const int wrap = loop ? std::min(frames, 1152) : 0;
    std::vector<std::int16_t> input;
    input.reserve(samples.size() + std::size_t(wrap) * 4);
    input.insert(input.end(), samples.end() - wrap * 2, samples.end());
    input.insert(input.end(), samples.begin(), samples.end());
    input.insert(input.end(), samples.begin(), samples.begin() + wrap * 2);

    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, 44100);
    lame_set_out_samplerate(lame, 44100);
    lame_set_num_channels(lame, 2);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_brate(lame, 128);
    lame_set_VBR(lame, vbr_off);
    lame_set_quality(lame, 2);
    lame_set_bWriteVbrTag(lame, 1);
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        error = "LAME refused the settings";
        return false;
    }
    std::vector<unsigned char> mp3;
    std::vector<unsigned char> buffer(1 << 16);
    const int chunk = 8192;
    for (int at = 0; at < int(input.size() / 2); at += chunk) {
        const int n = std::min(chunk, int(input.size() / 2) - at);
        std::vector<short> pcm(input.begin() + at * 2, input.begin() + (at + n) * 2);
        const int got = lame_encode_buffer_interleaved(lame, pcm.data(), n, buffer.data(), int(buffer.size()));
        if (got < 0) {
            lame_close(lame);
            error = "LAME failed to encode";
            return false;
        }
        mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + got);
    }
    const int tail = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
    if (tail > 0) mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + tail);
    // The tag frame, written over the first frame LAME kept free for it.
    std::vector<unsigned char> tag(4096);
    const std::size_t tag_size = lame_get_lametag_frame(lame, tag.data(), tag.size());
    lame_close(lame);
    if (tag_size == 0 || tag_size > mp3.size()) {
        error = "LAME gave no tag frame";
        return false;
    }
    std::memcpy(mp3.data(), tag.data(), tag_size);
    if (wrap > 0 && !WidenTrim(mp3, wrap, wrap)) {
        error = "could not extend the LAME tag's delay and padding";
        return false;
    }

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    const bool ok = std::fwrite(mp3.data(), 1, mp3.size(), file) == mp3.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace music
