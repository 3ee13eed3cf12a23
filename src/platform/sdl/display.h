// The SDL window's size and full screen, and the scaled picture in it.
// Internal to the SDL backend.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/core/backend.h"

// Creates the window: 800 x 600 times the player's scale (as much of it
// as the screen holds), centred, fixed in size; full screen when asked.
SDL_Window* OpenGameWindow(const WindowRequest& request);
void ForgetGameWindow();
// F11 and Alt+Enter switch between the window and full screen: a key only
// notes the wish; ApplyFullScreenWish, once a frame, switches when the
// wish differs from the window, so presses that pile up count as one.
void HandleDisplayKeys(const SDL_Event& e);
void ApplyFullScreenWish();
// Shows the back buffer scaled into the window's own surface: the plain
// window is sent only what changed since the frame it holds, unless whole.
void PresentScaledOnSurface(SDL_Window* window, const uint32_t* pixels, bool whole);
// The frame finished last is the one the surface holds (nothing changed).
void SurfaceKeptFrame();
// Where the renderer path draws the picture in the window, bars cleared.
SDL_Rect ScaledTarget(SDL_Renderer* renderer);
