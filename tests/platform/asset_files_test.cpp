// What the loaders make of files that are not what they should be: special
// files, huge files, lying length tags, endless sounds. Each one is left out
// like a missing file and named on stderr, and nothing waits or grows.
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/draw.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "platform_fixture.h"

namespace fs = std::filesystem;

namespace {
// Bytes the allocator holds for the program just now.
size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

int LoadAsPicture(const std::string& path) { return LoadSprite(path.c_str(), 0); }
int LoadAsSound(const std::string& path) { return LoadClip(path.c_str(), 3, -1); }
}  // namespace

using AssetFilesTest = PlatformTest;

TEST_F(AssetFilesTest, SpecialFilesAreLeftOutAtOnceAndNamed) {
  const std::string fifo = (folder_ / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = (folder_ / "zero").string();
  fs::create_symlink("/dev/zero", zero);
  const std::string folder = (folder_ / "folder").string();
  fs::create_directory(folder);
  // A FIFO with no writer would hold an ordinary open until someone wrote;
  // /dev/zero would be read until memory ran out.
  for (const std::string& path : {fifo, zero, folder}) {
    for (auto load : {LoadAsPicture, LoadAsSound}) {
      ::testing::internal::CaptureStderr();
      EXPECT_EQ(load(path), -1) << path;
      EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                "ヴェルミナサーガ: " + path + ": not a plain file, left out\n");
    }
  }
}

TEST_F(AssetFilesTest, FilesOverTheSizeLimitAreLeftOutUnread) {
  // A good picture and a good sound, each grown past 32 MB with zeros after
  // the end of its data (holes: nothing is written to disk).
  std::vector<uint32_t> pixels(4, 0xFF00FF00u);
  struct Case {
    std::string path;
    int (*load)(const std::string&);
  } cases[] = {{WritePng("big.png", 2, 2, pixels), LoadAsPicture}, {WriteMp3("big.mp3", 100), LoadAsSound}};
  for (const Case& c : cases) {
    ASSERT_GE(c.load(c.path), 0) << c.path;
    fs::resize_file(c.path, (size_t(32) << 20) + 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(c.load(c.path), -1) << c.path;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "ヴェルミナサーガ: " + c.path + ": larger than 32 MB, left out\n");
    // Exactly 32 MB is still read (whatever the decoder then makes of the
    // zeros).
    fs::resize_file(c.path, size_t(32) << 20);
    ::testing::internal::CaptureStderr();
    c.load(c.path);
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("larger than"), std::string::npos) << c.path;
  }
}

TEST_F(AssetFilesTest, MissingAndUnusableFilesAreNamedOneLineEach) {
  const std::string missing = (folder_ / "none.png").string();
  const std::string junk = WriteBytes("junk.mp3", std::vector<uint8_t>(3000, 0x55));
  const std::string not_png = WriteBytes("junk.png", std::vector<uint8_t>(3000, 0x55));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LoadAsPicture(missing), -1);
  EXPECT_EQ(LoadAsSound(junk), -1);
  EXPECT_EQ(LoadAsPicture(not_png), -1);
  int cells[2];
  EXPECT_EQ(LoadSpriteSheet((folder_ / "none2.png").string().c_str(), 2, 2, 1, 1, 1, cells, 0), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ヴェルミナサーガ: " + missing + ": missing\n" +
            "ヴェルミナサーガ: " + junk + ": not an MP3 sound, left out\n" +
            "ヴェルミナサーガ: " + not_png + ": not a PNG picture, left out\n" +
            "ヴェルミナサーガ: " + (folder_ / "none2.png").string() + ": missing\n");
}

TEST_F(AssetFilesTest, WhenNoAssetFileIsThereTheFoldersLookedInAreNamedOnce) {
  // The game's own names, looked up in a working folder without them.
  const fs::path old = fs::current_path();
  fs::current_path(folder_);
  ::testing::internal::CaptureStderr();
  LoadSprite("gazou\\kusa1.png", 0);
  LoadClip("music\\title.mp3", 3, -1);
  PumpMessages();
  PumpMessages();
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::string here = fs::current_path().string();
  fs::current_path(old);
  EXPECT_EQ(said, "ヴェルミナサーガ: gazou/kusa1.png: missing\n"
                  "ヴェルミナサーガ: music/title.mp3: missing\n"
                  "ヴェルミナサーガ: no picture or sound files found; looked in " +
                      here + "/gazou, " + here + "/music\n");

  // One file found is enough to say nothing more.
  StopPlatform();
  HeadlessReset();
  ASSERT_EQ(StartPlatform(), 0);
  ::testing::internal::CaptureStderr();
  LoadSprite((folder_ / "none.png").string().c_str(), 0);
  LoadSprite(WritePng("one.png", 1, 1, {0xFFFFFFFFu}).c_str(), 0);
  PumpMessages();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ヴェルミナサーガ: " + (folder_ / "none.png").string() + ": missing\n");
}

TEST_F(AssetFilesTest, SoundsLongerThanTenMinutesOfPlayAreLeftOutWhateverTheirRate) {
  // Ten seconds at 8000 Hz without a length tag, its frames repeated: a
  // long sound in few bytes, which at 44100 Hz would take over 100 MB.
  const std::vector<uint8_t> ten_seconds = Mp3Bytes(8000, 1, 80000, 0.5, false);
  auto repeated = [&](int times) {
    std::vector<uint8_t> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), ten_seconds.begin(), ten_seconds.end());
    return out;
  };
  const std::string long_one = WriteBytes("long.mp3", repeated(61));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LoadAsSound(long_one), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ヴェルミナサーガ: " + long_one + ": longer than 600 s, left out\n");
  // Each copy adds the encoder's delay and padding: 55 of them stay
  // under ten minutes.
  EXPECT_GE(LoadAsSound(WriteBytes("under.mp3", repeated(55))), 0);
}

TEST_F(AssetFilesTest, ALyingLengthTagCostsNoMoreThanTheBytesCanHold) {
  // A tenth of a second whose length tag claims ten minutes: the decode
  // must not keep (or even take) room for the claim.
  std::vector<uint8_t> bytes = Mp3Bytes(44100, 2, 4410);
  const std::string text(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 2000));
  size_t tag = text.find("Info");
  if (tag == std::string::npos) tag = text.find("Xing");
  ASSERT_NE(tag, std::string::npos);
  ASSERT_TRUE(bytes[tag + 7] & 1) << "the tag holds a frame count";
  const uint32_t frames = 600 * 44100 / 1152;
  for (int i = 0; i < 4; ++i) bytes[tag + 8 + size_t(i)] = uint8_t(frames >> (24 - 8 * i));
  const std::string path = WriteBytes("liar.mp3", bytes);
  const size_t heap = HeapInUse();
  const int clip = LoadAsSound(path);
  ASSERT_GE(clip, 0);
  EXPECT_LT(HeapInUse() - heap, size_t(4) << 20);
}
