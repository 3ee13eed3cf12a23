/*
 * Opens SDL game controllers as they arrive and closes them as they leave, keeping the open ones
 * in one list. OpenGamepads starts SDL's controller subsystem, and HandleGamepadEvent then keeps
 * the list current from SDL's device events. Each frame, ReadGamepads reads every listed pad into
 * the shared key snapshot, and CloseGamepads releases them all.
 */
#include "gamepad.h"

#include <vector>

#include "platform/core/input/gamepad.h"

namespace {
std::vector<SDL_GameController*> controllers;

// Entry b names the SDL button whose state goes into state.button[b].
constexpr SDL_GameControllerButton kButtons[kPadButtonCount] = {
    SDL_CONTROLLER_BUTTON_A,       SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,       SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};
}  // namespace

void OpenGamepads() {
  // Controllers already plugged in arrive as "added" events as well.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void HandleGamepadEvent(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // Here which is a device index. Opening a controller that is already open gives back the same
    // pointer, so the loop below catches duplicates.
    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
      for (SDL_GameController* open : controllers)
        if (open == pad) {
          SDL_GameControllerClose(pad);  // already ours: drop the extra reference
          return;
        }
      controllers.push_back(pad);
    }
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    // For a removal, which is a joystick instance id rather than a device index, so it is compared
    // with each open pad's id.
    for (size_t i = 0; i < controllers.size(); ++i)
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controllers[i])) == e.cdevice.which) {
        SDL_GameControllerClose(controllers[i]);
        controllers.erase(controllers.begin() + long(i));
        return;
      }
  }
}

void ReadGamepads(signed char snapshot[256]) {
  // Every open pad adds to the same snapshot, one after another.
  for (SDL_GameController* pad : controllers) {
    PadState state;
    for (int b = 0; b < kPadButtonCount; ++b) state.button[b] = SDL_GameControllerGetButton(pad, kButtons[b]);
    state.stick_x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    state.stick_y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    AddPadKeys(state, snapshot);
  }
}

void CloseGamepads() {
  for (SDL_GameController* pad : controllers) SDL_GameControllerClose(pad);
  controllers.clear();
}
