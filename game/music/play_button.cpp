#include "game/music/play_button.h"

#include "game/app/image_cache.h"
#include "game/app/sound.h"
#include "game/music/inter_check.h"
#include "game/music/sequencer.h"

namespace tt::game {

namespace {
constexpr int kIdle = 0, kPlaying = 1;
}  // namespace

void playButton::onCreate() {
  transportButton::onCreate();
  image = loadSprite(app(), "UI/transport/btn_play.png", "spr_btn_play");
}

void playButton::onRelease() {
  if (!firstInputThisFrame()) return;
  snd(app(), g().fx_button);
  setTimer(0, 1);
}

void playButton::onTimer(int n) {
  if (n == 0) {
    if (counting(0) || counting(1)) return;
    if (shrinkStep()) return setTimer(0, 1);
    frame = frameIndex() == kIdle ? kPlaying : kIdle;
    return setTimer(1, 1);
  }
  if (n != 1) return;
  if (growStep()) return setTimer(1, 1);
  decide();
}

void playButton::decide() {
  App& a = app();
  if (frameIndex() != kPlaying) {
    if (isReplay(a)) pauseReplay(a);
    return;
  }
  if (isRecording(a)) stopRecord(a);
  if (!isReplayExists(a) || !isReplayFromThisRoom(a)) return setTimer(0, 1);
  if (isReplay(a)) return continueReplay(a);
  if (inter_check_and_show(a)) rearmScreenController(a);
  playReplay(a);
}

}  // namespace tt::game
