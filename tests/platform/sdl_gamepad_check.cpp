// The SDL backend's gamepad code against SDL's own virtual controller: it
// arrives and leaves as a real one does (device events), and its buttons
// and stick reach the keyboard snapshot. Needs no display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/gamepad.h"

namespace {
// Snapshot indices the test expects: A gives kZ, B gives kX, X and Y both give kC, Start gives kP,
// d-pad up gives kUp, and the left stick pushed left gives kLeft.
constexpr int kZ = 0x2C, kX = 0x2D, kC = 0x2E, kP = 0x19, kUp = 0xC8, kLeft = 0xCB;

// Feeds every queued SDL event to HandleGamepadEvent, so that device added and removed events
// reach the gamepad code after each attach and detach.
void PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleGamepadEvent(e);
}

// No event loop runs here, so SDL_GameControllerUpdate refreshes the controller state first. The
// snapshot starts zeroed and is scanned from 0 to 255, so the result lists only what ReadGamepads
// set, in ascending order.
std::vector<int> KeysDown() {
  SDL_GameControllerUpdate();
  signed char snapshot[256] = {};
  ReadGamepads(snapshot);
  std::vector<int> down;
  for (int k = 0; k < 256; ++k)
    if (snapshot[k]) down.push_back(k);
  return down;
}

// SDL_JoystickFromInstanceID gives null unless the joystick is already open, so a non-null result
// shows that the gamepad code opened the device.
SDL_Joystick* Device(int index) { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)); }
}  // namespace

TEST(SdlGamepadTest, VirtualControllerPluggedPressedAndPulled) {
  // Only the events subsystem is started; no display is needed.
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  OpenGamepads();
  EXPECT_EQ(KeysDown(), std::vector<int>{});

  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  PumpEvents();
  SDL_Joystick* pad = Device(index);
  ASSERT_NE(pad, nullptr);

  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
  // Ascending order is why kP comes before kZ.
  EXPECT_EQ(KeysDown(), (std::vector<int>{kP, kZ}));
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, 1);
  EXPECT_EQ(KeysDown(), (std::vector<int>{kX, kC}));
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, 0);
  // The most negative axis value is a full push to the left.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
  EXPECT_EQ(KeysDown(), (std::vector<int>{kUp, kLeft}));

  // Pulled out while held: nothing is held any more.
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  PumpEvents();
  // A device detached while buttons were held must leave no key set.
  EXPECT_EQ(KeysDown(), std::vector<int>{});

  // Plugged in again: read again.
  const int again = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(again, 0);
  PumpEvents();
  SDL_JoystickSetVirtualButton(Device(again), SDL_CONTROLLER_BUTTON_X, 1);
  EXPECT_EQ(KeysDown(), std::vector<int>{kC});
  SDL_JoystickDetachVirtual(again);
  PumpEvents();
  CloseGamepads();
  SDL_Quit();
}
