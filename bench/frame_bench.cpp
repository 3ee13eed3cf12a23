// The cost of one heavy frame on our back buffer, against the same draw list
// through SDL2's own software renderer; and start-up's asset loading against
// a bare decode of the same files.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <mpg123.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "heavy_frame.h"
#include "platform/draw.h"
#include "platform/headless/controls.h"
#include "platform/text.h"
#include "platform/window.h"
#include "shell/frame_loop.h"

namespace fs = std::filesystem;

namespace {
// Holds a picture row by row, w * h pixels; a picture that could not be read comes back with w and
// h of 0 and no pixels.
struct Picture {
  int w, h;
  std::vector<uint32_t> argb;  // 0xAARRGGBB
};

// The game's own pictures, decoded once for both renderers.
Picture ReadPicture(const char* path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Picture p{0, 0, {}};
  // A file that cannot be opened or is not a PNG leaves the width at 0, which Scene::ok checks.
  if (!png_image_begin_read_from_file(&image, path)) return p;
  // BGRA byte order read as one uint32_t on a little-endian machine gives 0xAARRGGBB.
  image.format = PNG_FORMAT_BGRA;
  p.w = int(image.width);
  p.h = int(image.height);
  p.argb.resize(size_t(p.w) * p.h);
  // A row stride of 0 lets libpng work it out from the width.
  png_image_finish_read(&image, nullptr, p.argb.data(), 0, nullptr);
  return p;
}

// One cell of a sheet.
Picture Cell(const Picture& sheet, int left, int top, int w, int h) {
  // Copies the w x h block whose top-left corner is (left, top). For example, the slime cell (192,
  // 64, 32, 32) takes row 64 + y of the sheet, from column 192 on.
  Picture p{w, h, std::vector<uint32_t>(size_t(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.argb[size_t(y) * w + x] = sheet.argb[size_t(top + y) * sheet.w + left + x];
  return p;
}

std::string SavePng(const Picture& p, const std::string& name) {
  // Goes to the temporary folder under a fixed name, so each call with the same name writes over
  // the last file.
  std::string path = (fs::temp_directory_path() / ("vermina-bench-" + name)).string();
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(p.w);
  image.height = png_uint_32(p.h);
  image.format = PNG_FORMAT_BGRA;
  // Writes the decoded cell back out as a PNG, so LoadSprite is given exactly the pixels that the
  // SDL peer's textures get.
  png_image_write_to_file(&image, path.c_str(), 0, p.argb.data(), 0, nullptr);
  return path;
}

// The battle's field, a crowd of slimes, the hero, the slash, the
// conversation box and the menu's highlight band: the heaviest mix any
// frame of the game draws.
struct Scene {
  // Paths are relative, so these reads find the pictures only when the working folder is the
  // repository root.
  Picture grass = ReadPicture("gazou/kusa1.png");
  Picture forest = ReadPicture("gazou/mori3.png");
  Picture slime = Cell(ReadPicture("gazou/suraimu.png"), 192, 64, 32, 32);
  Picture effect = Cell(ReadPicture("gazou/attack_effect.png"), 360, 0, 120, 120);
  Picture talk = ReadPicture("gazou/kaiwa_haikei.png");
  Picture band = ReadPicture("gazou/huti_haikei.png");
  // Every picture must have been read; one width of 0 fails the whole scene.
  bool ok() const { return grass.w && forest.w && slime.w && effect.w && talk.w && band.w; }
};

const Scene& TheScene() {
  // Built on first use and then shared, so the files are decoded once for both benchmarks.
  static Scene scene;
  return scene;
}

HeavyFrameHandles LoadOurs() {
  const Scene& s = TheScene();
  HeavyFrameHandles h{};
  // The keys match those the SDL peer sets: black for grass, effect and band, white for forest and
  // slime, and (0, 128, 255) for the conversation box.
  SetColourKey(0, 0, 0);
  h.grass = LoadSprite(SavePng(s.grass, "grass.png").c_str(), 0);
  SetColourKey(255, 255, 255);
  h.forest = LoadSprite(SavePng(s.forest, "forest.png").c_str(), 0);
  h.slime = LoadSprite(SavePng(s.slime, "slime.png").c_str(), 0);
  SetColourKey(0, 0, 0);
  h.effect = LoadSprite(SavePng(s.effect, "effect.png").c_str(), 0);
  h.band = LoadSprite(SavePng(s.band, "band.png").c_str(), 0);
  SetColourKey(0, 128, 255);
  h.talk = LoadSprite(SavePng(s.talk, "talk.png").c_str(), 0);
  h.colour = MakeColour(255, 255, 255);
  return h;
}

void BM_HeavyFrame(benchmark::State& state) {
  if (!TheScene().ok()) return state.SkipWithError("run from the repository root, with gazou/");
  HeadlessReset();
  StartPlatform();
  TargetBackBuffer(-2);
  SetTextSize(20);
  HeavyFrameHandles h = LoadOurs();
  for (auto _ : state) {
    DrawHeavyFrame(h);
    // Reading the pixels draws the calls kept so far.
    benchmark::DoNotOptimize(HeadlessBackBuffer());
    // Keeps the compiler from dropping or moving the frame's writes out of the timed loop.
    benchmark::ClobberMemory();
  }
  StopPlatform();
}
// Process processor time counts every thread of the process, not only the one running the loop.
BENCHMARK(BM_HeavyFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The peer: SDL2's software renderer on an 800 x 600 surface, with the same
// pictures as textures (keys set on their surfaces) and the labels as
// prepared textures.
SDL_Texture* Texture(SDL_Renderer* r, const Picture& p, bool keyed, uint32_t key) {
  // The surface wraps the picture's pixels in place. The texture made from it holds its own
  // pixels, so the surface can be freed straight after.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(p.argb.data()), p.w, p.h,
                                                      32, p.w * 4, SDL_PIXELFORMAT_ARGB8888);
  // The pixels carry full alpha, so the key needs 0xFF in its top byte to match. White becomes
  // 0xFFFFFFFF.
  if (keyed) SDL_SetColorKey(s, SDL_TRUE, 0xFF000000u | key);
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  return t;
}

void BM_HeavyFrameSdlSoftware(benchmark::State& state) {
  if (!TheScene().ok()) return state.SkipWithError("run from the repository root, with gazou/");
  SDL_Init(0);
  const Scene& s = TheScene();
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  SDL_Texture* grass = Texture(r, s.grass, true, 0);
  SDL_Texture* forest = Texture(r, s.forest, true, 0xFFFFFF);
  SDL_Texture* slime = Texture(r, s.slime, true, 0xFFFFFF);
  SDL_Texture* effect = Texture(r, s.effect, true, 0);
  SDL_Texture* talk = Texture(r, s.talk, true, 0x0080FF);
  SDL_Texture* band = Texture(r, s.band, true, 0);
  // Each label as a prepared texture of the same size as ours draws.
  Picture label{60, 20, std::vector<uint32_t>(60 * 20, 0xFF000000u)};
  // Of the 1200 pixels, every third (400 in all) is white and the rest opaque black, which the key
  // of 0 makes clear.
  for (size_t i = 0; i < label.argb.size(); i += 3) label.argb[i] = 0xFFFFFFFFu;
  SDL_Texture* text = Texture(r, label, true, 0);
  // These settings match the SetBlend calls of DrawHeavyFrame: alpha 200 for the conversation box,
  // and additive blending for the band.
  SDL_SetTextureBlendMode(talk, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(talk, 200);
  SDL_SetTextureBlendMode(band, SDL_BLENDMODE_ADD);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, grass, nullptr, nullptr);
    SDL_RenderCopy(r, forest, nullptr, nullptr);
    for (int i = 0; i < 100; ++i) {
      // Same placement as DrawHeavyFrame. For example, i = 1 gives x = 97 and y = 128 + 53 = 181,
      // with its label 18 pixels higher.
      int x = (i * 97) % 780, y = 128 + (i * 53) % 420;
      SDL_Rect d{x, y, 32, 32}, l{x, y - 18, 60, 20};
      SDL_RenderCopy(r, slime, nullptr, &d);
      SDL_RenderCopy(r, text, nullptr, &l);
    }
    // Each rectangle matches a call of DrawHeavyFrame. big is 32 * 1.5 = 48 wide, centred on (414,
    // 338). turned puts the pivot (22, 22) at (408, 340). stretched is the 120-pixel effect scaled
    // 1.0 by 1.25.
    SDL_Rect big{390, 314, 48, 48}, turned{386, 318, 32, 32}, stretched{280, 264, 120, 150};
    SDL_RenderCopy(r, slime, nullptr, &big);
    SDL_Point pivot{22, 22};
    SDL_RenderCopyEx(r, slime, nullptr, &turned, -45.0, &pivot, SDL_FLIP_NONE);
    SDL_RenderCopy(r, effect, nullptr, &stretched);
    SDL_Rect box{0, 376, 800, 224}, row{0, 110, 800, 110};
    SDL_RenderCopy(r, talk, nullptr, &box);
    SDL_RenderCopy(r, band, nullptr, &row);
    SDL_RenderCopy(r, band, nullptr, &row);
    // Draw calls may be batched, so flushing here makes the drawing happen inside the timed
    // iteration.
    SDL_RenderFlush(r);
    benchmark::ClobberMemory();
  }
  // Destroying the renderer also frees the textures made with it.
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_HeavyFrameSdlSoftware)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Start-up from the repository root with the real assets, against reading
// and decoding the same files with the same libraries and nothing else.
bool HaveAssets() { return fs::exists("gazou/kusa1.png") && fs::exists("music/back1.mp3"); }

// Times the whole start-up and shut-down from a fresh headless state; StartUp's result is not
// checked.
void BM_StartUpAssets(benchmark::State& state) {
  if (!HaveAssets()) return state.SkipWithError("run from the repository root, with gazou/ and music/");
  for (auto _ : state) {
    HeadlessReset();
    StartUp();
    ShutDown();
  }
}
// A fixed count of 5 iterations, since each one loads every asset.
BENCHMARK(BM_StartUpAssets)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

void BM_BareDecode(benchmark::State& state) {
  if (!HaveAssets()) return state.SkipWithError("run from the repository root, with gazou/ and music/");
  // The library is initialised once, before any handle is made.
  mpg123_init();
  for (auto _ : state) {
    // Every entry of gazou/ is decoded as a PNG, whatever its name.
    for (const auto& e : fs::directory_iterator("gazou")) {
      png_image image;
      std::memset(&image, 0, sizeof image);
      image.version = PNG_IMAGE_VERSION;
      png_image_begin_read_from_file(&image, e.path().c_str());
      image.format = PNG_FORMAT_BGRA;
      // PNG_IMAGE_SIZE gives the bytes for the chosen format: 4 per pixel here.
      std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
      png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
      benchmark::DoNotOptimize(pixels.data());
    }
    for (const auto& e : fs::directory_iterator("music")) {
      mpg123_handle* mh = mpg123_new(nullptr, nullptr);
      mpg123_param(mh, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_STEREO, 0);
      mpg123_open(mh, e.path().c_str());
      std::vector<unsigned char> all;
      unsigned char buffer[16384];
      size_t done = 0;
      int rc;
      do {
        // Each read appends the bytes it decoded. The loop stops on any code other than OK or
        // NEW_FORMAT, which includes the end of the stream.
        rc = mpg123_read(mh, buffer, sizeof buffer, &done);
        all.insert(all.end(), buffer, buffer + done);
      } while (rc == MPG123_OK || rc == MPG123_NEW_FORMAT);
      benchmark::DoNotOptimize(all.data());
      mpg123_close(mh);
      mpg123_delete(mh);
    }
  }
}
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);
}  // namespace
