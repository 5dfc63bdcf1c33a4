/*
 * Polls the held pointers every early frame instead of waiting for a press. Frame 1 doubles as the
 * lock: activation can repeat only after the timer, or the primary pointer leaving, sets frame
 * back to 0.
 */
#include "game/ui/btn_animal.h"

#include "game/ui/btn.h"

namespace tt::game {

void btn_animal::onCreate() {
  mtObj::onCreate();
  mt_global = true;
  anim_speed = 0;
  frame = 0;
}

void btn_animal::onEarlyFrame() {
  World& w = world();
  const bool on = hit(w.pointerX(0), w.pointerY(0), false);
  for (int i = 0; i < kPointerCount; ++i) {
    if (!w.pointer(i).held || !on) continue;
    if (frameIndex() == 1) return;
    frame = 1;
    runUser(kActivate);
    // The handler may have destroyed this button, so its timer is left alone then.
    if (!alive()) return;
    timer[kAnimalHighlightTimer] = kAnimalHighlightFrames;
  }
  if (!on) frame = 0;
}

void btn_animal::onTimer(int n) {
  if (n == kAnimalHighlightTimer) frame = 0;
}

void btn_animal::onUser(int n) {
  if (n == kAnimalHighlightOnly) highlight();
}

void btn_animal::highlight() {
  if (frameIndex() == 1) return;
  frame = 1;
  timer[kAnimalHighlightTimer] = kAnimalHighlightFrames;
}

}  // namespace tt::game
