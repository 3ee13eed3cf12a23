// The keyboard snapshot (platform/keyboard.h): the backend's keys and
// gamepads, or a demo's keys in their place.
#include "backend.h"
#include "platform/core/demo/hooks.h"
#include "platform/keyboard.h"
#include "started.h"

int ReadKeyboard(signed char snapshot[256]) {
  for (int k = 0; k < 256; ++k) snapshot[k] = 0;
  if (PlatformStarted()) BackendReadKeys(snapshot);
  DemoKeys(snapshot);
  return 0;
}
