/*
 * Opens the game window at a whole multiple of 800 x 600 that the display holds, and switches
 * between windowed and desktop full screen on F11 or Alt+Enter. Frames are shown in one of two
 * ways. PresentScaledOnSurface writes the picture into the window's own surface: a direct
 * conversion at 800 x 600, scaling in place for 32-bit RGB formats, otherwise scaling into a
 * buffer followed by a conversion. ScaledTarget clears a renderer black and returns the rectangle
 * the picture goes into. Function-level statics remember which surface last had its black bars
 * drawn.
 */
#include "sdl_display.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/core/raster.h"
#include "platform/core/scale.h"

namespace {
// Largest whole multiple of 800 x 600, at most wanted, that the usable part
// of the window's display holds.
int ScaleThatFits(int wanted) {
  SDL_Rect usable;
  // A wanted scale of 0 or below comes back as 1. Only display 0 is asked about its usable size.
  if (wanted <= 1 || SDL_GetDisplayUsableBounds(0, &usable) != 0) return std::max(1, wanted);
  // Example: usable 1920 x 1040 gives min(1920/800, 1040/600) = min(2, 1) = 1, so a wanted 3
  // prints the message and returns 1.
  const int fits = std::max(1, std::min(usable.w / kScreenW, usable.h / kScreenH));
  if (fits < wanted)
    std::fprintf(stderr, "ヴェルミナサーガ: the screen holds the window at most %d times as large; using %d.\n",
                 fits, fits);
  return std::min(wanted, fits);
}

void ToggleFullScreen(SDL_Window* window) {
  // The desktop full-screen flag includes the SDL_WINDOW_FULLSCREEN bit, so either kind of full
  // screen reads as full here.
  const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}
}  // namespace

SDL_Window* OpenGameWindow(const WindowRequest& request) {
  const int scale = ScaleThatFits(request.scale);
  SDL_Window* window = SDL_CreateWindow(request.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        request.width * scale, request.height * scale, SDL_WINDOW_SHOWN);
  if (window && request.full_screen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  return window;
}

void HandleDisplayKeys(SDL_Window* window, const SDL_Event& e) {
  // Key repeats are skipped, so holding F11 toggles only once.
  if (e.type != SDL_KEYDOWN || e.key.repeat || !window) return;
  const SDL_Scancode key = e.key.keysym.scancode;
  const bool alt = e.key.keysym.mod & KMOD_ALT;
  if (key == SDL_SCANCODE_F11 || (alt && (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER)))
    ToggleFullScreen(window);
}

void PresentScaledOnSurface(SDL_Window* window, const uint32_t* pixels) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  // The source rows are 800 pixels of 4 bytes each, and SDL_ConvertPixels turns them into the
  // surface's own format.
  if (surface->w == kScreenW && surface->h == kScreenH) {
    // The plain window: one conversion, no scaling.
    SDL_ConvertPixels(kScreenW, kScreenH, SDL_PIXELFORMAT_RGB888, pixels, kScreenW * 4,
                      surface->format->format, surface->pixels, surface->pitch);
  } else if (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
             surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // The bars stay black in a surface that has not changed since the
    // last frame; only a new surface (a resize, a switch) needs them.
    static const void* barred_pixels = nullptr;
    static int barred_w = 0, barred_h = 0;
    // The statics start empty, so the first scaled frame always draws the bars.
    const bool bars = surface->pixels != barred_pixels || surface->w != barred_w || surface->h != barred_h;
    SDL_LockSurface(surface);
    // For these 32-bit formats, pitch / 4 is the row stride in pixels.
    ScalePicture(pixels, static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4,
                 bars);
    SDL_UnlockSurface(surface);
    barred_pixels = surface->pixels, barred_w = surface->w, barred_h = surface->h;
  } else {
    // The buffer is kept between frames, so a steady window size allocates only once.
    static std::vector<uint32_t> scaled;
    scaled.resize(size_t(surface->w) * size_t(surface->h));
    ScalePicture(pixels, scaled.data(), surface->w, surface->h, surface->w);
    SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_RGB888, scaled.data(), surface->w * 4,
                      surface->format->format, surface->pixels, surface->pitch);
  }
  SDL_UpdateWindowSurface(window);
}

SDL_Rect ScaledTarget(SDL_Renderer* renderer) {
  int w = kScreenW, h = kScreenH;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  const PictureFit fit = FitPicture(w, h);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  // The whole output is cleared before the rectangle is returned, so everything outside the fitted
  // picture stays black.
  SDL_RenderClear(renderer);
  return {fit.x, fit.y, fit.w, fit.h};
}
