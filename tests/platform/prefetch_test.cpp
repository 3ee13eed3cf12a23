// Assets decoded ahead at start are used only while the file is the one
// that was decoded: a picture or sound changed, removed or never listed
// loads as it is on disk at the moment of the load.
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "platform_fixture.h"

namespace fs = std::filesystem;

class PrefetchTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    StopPlatform();
    fs::create_directories(folder_ / "gazou");
    fs::create_directories(folder_ / "music");
    home_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    StopPlatform();
    fs::current_path(home_);
    PlatformTest::TearDown();
  }
  // The colour a 4 x 4 picture shows when drawn at the corner.
  uint32_t Shows(const char* name) {
    const int image = LoadSprite(name, 0);
    if (image < 0) return 1;  // not a colour
    ClearBackBuffer();
    DrawSprite(0, 0, image, 0);
    PresentFrame();
    return HeadlessPresented()[0];
  }
  fs::path home_;
};

TEST_F(PrefetchTest, LoadsGiveWhatIsOnDiskAtTheLoad) {
  auto png = [&](const char* name, uint32_t colour) { WritePng(std::string("gazou/") + name, 4, 4, std::vector<uint32_t>(16, colour)); };
  png("same.png", 0xFFFF0000u);
  png("changed.png", 0xFF00FF00u);
  png("removed.png", 0xFF0000FFu);
  WriteBytes("gazou/broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  WriteBytes("music/tone.mp3", Mp3Bytes(44100, 1, 4410));
  WriteBytes("music/long.mp3", Mp3Bytes(44100, 1, 44100 * 11));
  WriteBytes("music/shorter.mp3", Mp3Bytes(44100, 1, 44100 * 11));
  HeadlessReset();
  HeadlessPrefetch(true);
  ASSERT_EQ(StartPlatform(), 0);
  // Changed once the thread has (most likely) made them all.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  png("changed.png", 0xFF808080u);
  fs::remove(folder_ / "gazou" / "removed.png");
  WriteBytes("music/shorter.mp3", Mp3Bytes(44100, 1, 2205));
  png("added.png", 0xFFFFFFFFu);
  EXPECT_EQ(Shows("gazou\\same.png"), 0xFF0000u);
  EXPECT_EQ(Shows("gazou\\changed.png"), 0x808080u);
  EXPECT_EQ(Shows("gazou\\removed.png"), 1u);
  EXPECT_EQ(Shows("gazou\\broken.png"), 1u);
  EXPECT_EQ(Shows("gazou\\added.png"), 0xFFFFFFu);
  EXPECT_EQ(Shows("gazou\\same.png"), 0xFF0000u) << "a second load of a file decodes it again";
  // Sounds last as long as the file now on disk says.
  const struct {
    const char* name;
    int ms;
  } sounds[] = {{"music\\tone.mp3", 100}, {"music\\long.mp3", 11000}, {"music\\shorter.mp3", 50}};
  for (const auto& s : sounds) {
    SCOPED_TRACE(s.name);
    const int clip = LoadClip(s.name, 3, -1);
    ASSERT_GE(clip, 0);
    const Tick before = NowMs();
    PlayClip(clip, kPlayWait, 1);
    EXPECT_NEAR(double(NowMs() - before), s.ms, 3);
  }
}
