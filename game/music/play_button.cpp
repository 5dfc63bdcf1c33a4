/*
 * Steps the squeeze with one-frame timers and leaves the choice to decide(), which runs at full
 * size and takes the new frame as the wish: playing or paused.
 */
#include "game/music/play_button.h"

#include "game/base/image_cache.h"
#include "game/base/sound.h"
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
  setTimer(kShrinkTimer, 1);
}

void playButton::onTimer(int n) {
  if (n == kShrinkTimer) {
    if (counting(kShrinkTimer) || counting(kGrowTimer)) return;
    if (shrinkStep()) return setTimer(kShrinkTimer, 1);
    frame = frameIndex() == kIdle ? kPlaying : kIdle;
    return setTimer(kGrowTimer, 1);
  }
  if (n != kGrowTimer) return;
  if (growStep()) return setTimer(kGrowTimer, 1);
  decide();
}

void playButton::decide() {
  App& a = app();
  if (frameIndex() != kPlaying) {
    if (isReplay(a)) pauseReplay(a);
    return;
  }
  // The recording ends first because stopRecord joins its entries into the sequence that a replay
  // needs.
  if (isRecording(a)) stopRecord(a);
  // With nothing to replay here, a second squeeze flips the frame back to idle.
  if (!isReplayExists(a) || !isReplayFromThisRoom(a)) return setTimer(kShrinkTimer, 1);
  // A paused replay goes on from here, without the interstitial a fresh one may start with.
  if (isReplay(a)) return continueReplay(a);
  if (inter_check_and_show(a)) rearmScreenController(a);
  playReplay(a);
}

}  // namespace tt::game
