#include "display.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#endif

#include "platform/core/draw/draw_list.h"
#include "platform/core/draw/raster.h"
#include "platform/core/draw/scale.h"

namespace {
// Largest whole multiple of 800 x 600, at most wanted, that the usable part
// of the window's display holds.
int ScaleThatFits(int wanted) {
  SDL_Rect usable;
  if (wanted <= 1 || SDL_GetDisplayUsableBounds(0, &usable) != 0) return std::max(1, wanted);
  const int fits = std::max(1, std::min(usable.w / kScreenW, usable.h / kScreenH));
  if (fits < wanted)
    std::fprintf(stderr, "ヴェルミナサーガ: the screen holds the window at most %d times as large; using %d.\n",
                 fits, fits);
  return std::min(wanted, fits);
}

SDL_Window* game_window = nullptr;
bool full_wanted = false;  // what the player's F11 and Alt+Enter ask for
bool full_now = false;     // what the window was last switched to

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL's own switch on X waits up to 100 ms for the window manager to move
// the window, all of it when none answers: a storm of F11 presses held
// the game for seconds. Here the request goes out without a wait and the
// new size arrives later as an ordinary event. Without a window manager
// nobody answers a request, so the window is moved over the whole screen
// directly. Xlib is the copy SDL loaded.
SDL_Rect windowed_place{};  // the window before full screen
struct Xlib {
  void* library = nullptr;
  Atom (*InternAtom)(Display*, const char*, Bool) = nullptr;
  int (*GetWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                           unsigned long*, unsigned char**) = nullptr;
  int (*Free)(void*) = nullptr;
  Status (*SendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
  XSizeHints* (*AllocSizeHints)() = nullptr;
  void (*SetWMNormalHints)(Display*, Window, XSizeHints*) = nullptr;
  int (*MoveResizeWindow)(Display*, Window, int, int, unsigned, unsigned) = nullptr;
  int (*RaiseWindow)(Display*, Window) = nullptr;
  int (*Flush)(Display*) = nullptr;
} x;

template <class F>
bool Find(F& f, const char* name) {
  f = reinterpret_cast<F>(dlsym(x.library, name));
  return f != nullptr;
}

bool LoadXlib() {
  if (x.library) return true;
  x.library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x.library) return false;
  if (Find(x.InternAtom, "XInternAtom") && Find(x.GetWindowProperty, "XGetWindowProperty") &&
      Find(x.Free, "XFree") && Find(x.SendEvent, "XSendEvent") && Find(x.AllocSizeHints, "XAllocSizeHints") &&
      Find(x.SetWMNormalHints, "XSetWMNormalHints") && Find(x.MoveResizeWindow, "XMoveResizeWindow") &&
      Find(x.RaiseWindow, "XRaiseWindow") && Find(x.Flush, "XFlush"))
    return true;
  dlclose(x.library);
  x.library = nullptr;
  return false;
}

bool XWindowOf(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !LoadXlib()) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return true;
}

// A window manager that follows the desktop conventions names its window
// on the root window.
bool WindowManagerThere(Display* display) {
  const Atom check = x.InternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = x.GetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                         &type, &format, &count, &after, &data);
  if (data) x.Free(data);
  return status == Success && type == XA_WINDOW && count == 1;
}

// The window's size is fixed, except while it covers the screen.
void FixSize(Display* display, Window xwindow, int w, int h, bool fixed) {
  XSizeHints* hints = x.AllocSizeHints();
  if (!hints) return;
  if (fixed) {
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = w;
    hints->min_height = hints->max_height = h;
  }
  x.SetWMNormalHints(display, xwindow, hints);
  x.Free(hints);
}

bool SwitchOnX(SDL_Window* window, bool full) {
  Display* display;
  Window xwindow;
  if (!XWindowOf(window, display, xwindow)) return false;
  if (full) {
    SDL_GetWindowPosition(window, &windowed_place.x, &windowed_place.y);
    SDL_GetWindowSize(window, &windowed_place.w, &windowed_place.h);
  }
  if (WindowManagerThere(display)) {
    FixSize(display, xwindow, windowed_place.w, windowed_place.h, !full);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.message_type = x.InternAtom(display, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.window = xwindow;
    e.xclient.data.l[0] = full ? 1 : 0;  // add, remove
    e.xclient.data.l[1] = long(x.InternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    e.xclient.data.l[3] = 1;  // asked by the application
    x.SendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask,
                &e);
  } else {
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) != 0) return false;
    const SDL_Rect to = full ? screen : windowed_place;
    FixSize(display, xwindow, to.w, to.h, !full);
    x.MoveResizeWindow(display, xwindow, to.x, to.y, unsigned(to.w), unsigned(to.h));
    if (full) x.RaiseWindow(display, xwindow);
  }
  x.Flush(display);
  return true;
}
#else
bool SwitchOnX(SDL_Window*, bool) { return false; }
#endif

void SwitchFullScreen(SDL_Window* window, bool full) {
  if (!SwitchOnX(window, full)) SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  full_now = full;
}
}  // namespace

SDL_Window* OpenGameWindow(const WindowRequest& request) {
  const int scale = ScaleThatFits(request.scale);
  SDL_Window* window = SDL_CreateWindow(request.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        request.width * scale, request.height * scale, SDL_WINDOW_SHOWN);
  game_window = window;
  full_wanted = full_now = false;
  if (window && request.full_screen) {
    full_wanted = true;
    SwitchFullScreen(window, true);
  }
  return window;
}

void ForgetGameWindow() {
  game_window = nullptr;
  full_wanted = full_now = false;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (x.library) dlclose(x.library);
  x = Xlib{};
#endif
}

void HandleDisplayKeys(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || e.key.repeat || !game_window) return;
  const SDL_Scancode key = e.key.keysym.scancode;
  const bool alt = e.key.keysym.mod & KMOD_ALT;
  if (key == SDL_SCANCODE_F11 || (alt && (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER)))
    full_wanted = !full_wanted;
}

void ApplyFullScreenWish() {
  if (game_window && full_wanted != full_now) SwitchFullScreen(game_window, full_wanted);
}

namespace {
// The frame (as the drawing counts them) the plain window's surface holds,
// and which surface that is; 0 when it may hold another picture.
uint64_t surface_frame = 0;
const void* surface_memory = nullptr;
}  // namespace

void SurfaceKeptFrame() { surface_frame = HeldAfterKeep(surface_frame); }

void PresentScaledOnSurface(SDL_Window* window, const uint32_t* pixels, bool whole) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  const uint64_t held = surface_frame;
  surface_frame = 0;
  if (!surface) return;
  if (surface->w == kScreenW && surface->h == kScreenH) {
    // The plain window: one conversion, no scaling. A surface holding the
    // frame before gets only the boxes the drawing changed.
    const std::vector<ScreenBox>* boxes = whole ? nullptr : ChangesSince(held);
    if (boxes && surface->pixels == surface_memory) {
      static std::vector<SDL_Rect> rects;
      rects.clear();
      const int bytes = surface->format->BytesPerPixel;
      for (const ScreenBox& b : *boxes) {
        SDL_ConvertPixels(b.right - b.left, b.bottom - b.top, SDL_PIXELFORMAT_RGB888,
                          pixels + b.top * kScreenW + b.left, kScreenW * 4, surface->format->format,
                          static_cast<uint8_t*>(surface->pixels) + b.top * surface->pitch + b.left * bytes,
                          surface->pitch);
        rects.push_back({b.left, b.top, b.right - b.left, b.bottom - b.top});
      }
      if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size()));
    } else {
      SDL_ConvertPixels(kScreenW, kScreenH, SDL_PIXELFORMAT_RGB888, pixels, kScreenW * 4,
                        surface->format->format, surface->pixels, surface->pitch);
      SDL_UpdateWindowSurface(window);
    }
    surface_frame = FramesFinished();
    surface_memory = surface->pixels;
    return;
  } else if (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
             surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // The bars stay black in a surface that has not changed since the
    // last frame; only a new surface (a resize, a switch) needs them.
    static const void* barred_pixels = nullptr;
    static int barred_w = 0, barred_h = 0;
    const bool bars = surface->pixels != barred_pixels || surface->w != barred_w || surface->h != barred_h;
    SDL_LockSurface(surface);
    ScalePicture(pixels, static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4,
                 bars);
    SDL_UnlockSurface(surface);
    barred_pixels = surface->pixels, barred_w = surface->w, barred_h = surface->h;
  } else {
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
  SDL_RenderClear(renderer);
  return {fit.x, fit.y, fit.w, fit.h};
}
