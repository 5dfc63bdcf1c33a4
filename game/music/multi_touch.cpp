/*
 * Lets keys and figures read the pointers directly: one function arms a key's timers from a held
 * pointer, the other only answers whether a pointer was just pressed.
 */
#include "game/music/multi_touch.h"

#include "engine/input.h"
#include "game/base/app.h"
#include "game/music/sequencer.h"

namespace tt::game {

void multiTouchPressed(Obj& self) {
  if (isReplay(self.app()) && !self.g().pausedReplay) return;
  if (self.timer[kRetriggerTimer] > -1) return;
  World& world = self.world();
  for (int k = 0; k < kPointerCount; ++k) {
    if (!world.pointer(k).held) continue;
    if (!self.hit(world.pointerX(k), world.pointerY(k), true)) continue;
    // A trigger already armed is left alone, while the guard starts anew either way.
    if (self.timer[kTriggerTimer] < 0) self.timer[kTriggerTimer] = 1;
    self.timer[kRetriggerTimer] = kRetriggerFrames;
    return;
  }
}

bool pointerWentDownOn(const Obj& self) {
  const World& world = self.world();
  for (int k = 0; k < kPointerCount; ++k) {
    if (!world.pointer(k).pressed) continue;
    if (self.hit(world.pointerX(k), world.pointerY(k), false)) return true;
  }
  return false;
}

}  // namespace tt::game
