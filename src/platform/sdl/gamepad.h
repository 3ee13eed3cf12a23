// Gamepads through SDL's game-controller API: every controller SDL's
// database knows, plugged in or pulled out while the game runs.
// Internal to the SDL backend.
#pragma once
#include <SDL.h>

void OpenGamepads();
// Opens a controller when it arrives, closes it when it goes.
void HandleGamepadEvent(const SDL_Event& e);
// Adds the keys the open controllers hold to the snapshot.
void ReadGamepads(signed char snapshot[256]);
void CloseGamepads();
