#include "game/music/note_button.h"

#include "game/app/image_cache.h"
#include "game/app/sound.h"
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
  setTimer(0, 1);
}

void noteButton::onUser(int n) {
  if (n == kActivate) setTimer(0, 1);
}

void noteButton::onTimer(int n) {
  if (n == 0) {
    if (counting(0) || counting(1)) return;
    if (shrinkStep()) return setTimer(0, 1);
    frame = frameIndex() == kOff ? kOn : kOff;
    return setTimer(1, 1);
  }
  if (n != 1) return;
  if (growStep()) return setTimer(1, 1);
  act();
}

void noteButton::act() {
  App& a = app();
  if (frameIndex() != kOn) {
    stopBackgroundMusic(a);
    return setTimer(0, -1);
  }
  if (inter_check_and_show(a)) rearmScreenController(a);
  startBackgroundMusic(a);
  const double frames = std::round(backgroundMusicSeconds(a) * kFramesPerSecond);
  setTimer(0, frames >= 1 && frames < 1e9 ? static_cast<int>(frames) : 1);
}

void noteButton::onScreenEnd() {
  stopBackgroundMusic(app());
}

}  // namespace tt::game
