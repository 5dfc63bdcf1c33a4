/*
 * Chains one-frame timers: a release or kActivate arms the shrink, the narrowest point flips the
 * frame, and act() reads that frame at full size to start or stop the tune.
 */
#include "game/music/note_button.h"

#include "game/base/image_cache.h"
#include "game/base/sound.h"
#include "game/music/background_music.h"
#include "game/music/inter_check.h"
#include "game/ui/btn.h"

#include <cmath>

namespace tt::game {

namespace {
constexpr int kOff = 0, kOn = 1;
constexpr double kFramesPerSecond = 30;
}  // namespace

void noteButton::onCreate() {
  transportButton::onCreate();
  image = loadSprite(app(), "UI/transport/btn_note.png", "spr_btn_note");
}

void noteButton::onRelease() {
  if (!firstInputThisFrame()) return;
  snd(app(), g().fx_button);
  setTimer(kShrinkTimer, 1);
}

void noteButton::onUser(int n) {
  if (n == kActivate) setTimer(kShrinkTimer, 1);
}

void noteButton::onTimer(int n) {
  if (n == kShrinkTimer) {
    // A release while the button grows arms this timer; the step ends here and the growth goes on.
    if (counting(kShrinkTimer) || counting(kGrowTimer)) return;
    if (shrinkStep()) return setTimer(kShrinkTimer, 1);
    frame = frameIndex() == kOff ? kOn : kOff;
    return setTimer(kGrowTimer, 1);
  }
  if (n != kGrowTimer) return;
  if (growStep()) return setTimer(kGrowTimer, 1);
  act();
}

void noteButton::act() {
  App& a = app();
  if (frameIndex() != kOn) {
    stopBackgroundMusic(a);
    return setTimer(kShrinkTimer, -1);
  }
  if (inter_check_and_show(a)) rearmScreenController(a);
  startBackgroundMusic(a);
  const double frames = std::round(backgroundMusicSeconds(a) * kFramesPerSecond);
  // A tune of 12.34 s waits round(370.2) = 370 frames. A length of zero, NaN or 1e9 frames and
  // more gives 1, so the cast stays in range and the button squeezes back at once.
  setTimer(kShrinkTimer, frames >= 1 && frames < 1e9 ? static_cast<int>(frames) : 1);
}

void noteButton::onScreenEnd() {
  stopBackgroundMusic(app());
}

}  // namespace tt::game
