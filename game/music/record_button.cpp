/*
 * Moves the record button through two chains of timers, one for each direction, in which a
 * finished step arms the next. The press only picks the chain by the current frame; recording
 * starts or stops at the chain's end. Shrinking and growing re-arm their own timer for the next
 * frame until the step reports that it is done.
 */
#include "game/music/record_button.h"

#include "game/base/image_cache.h"
#include "game/base/sound.h"
#include "game/music/inter_check.h"
#include "game/music/sequencer.h"

namespace tt::game {

namespace {
constexpr int kIdle = 0, kTurnOn = 1, kRecording = 2, kTurnOff = 3;
constexpr int kSettleFrames = 5;  // at full size (start) or small (stop) before acting
// Timers, in the order they run.
constexpr int kShrinkOnTimer = 0, kGrowOnTimer = 1, kStartTimer = 2;
constexpr int kShrinkOffTimer = 3, kGrowOffTimer = 4, kStopTimer = 5;
}  // namespace

void recordButton::onCreate() {
  transportButton::onCreate();
  image = loadSprite(app(), "UI/transport/btn_record.png", "spr_btn_record");
}

void recordButton::onPress() {
  if (!firstInputThisFrame()) return;
  snd(app(), g().fx_button);
  setTimer(frameIndex() == kIdle ? kShrinkOnTimer : kShrinkOffTimer, 1);
}

bool recordButton::squeezing() const {
  return counting(kGrowOnTimer) || counting(kStartTimer) || counting(kShrinkOffTimer) ||
         counting(kGrowOffTimer);
}

void recordButton::onTimer(int n) {
  switch (n) {
    case kShrinkOnTimer:
      if (squeezing()) return;
      if (shrinkStep()) return setTimer(kShrinkOnTimer, 1);
      frame = kTurnOn;
      return setTimer(kGrowOnTimer, 1);
    case kGrowOnTimer:
      if (growStep()) return setTimer(kGrowOnTimer, 1);
      frame = kTurnOff;
      // The button rests five frames at full size before the recording starts.
      return setTimer(kStartTimer, kSettleFrames);
    case kStartTimer:
      frame = kRecording;
      // A replay is ended and the interstitial asked for before startRecord, so the recording
      // begins after both.
      if (isReplay(app())) stopReplay(app());
      if (inter_check_and_show(app())) rearmScreenController(app());
      return startRecord(app());
    case kShrinkOffTimer:
      if (squeezing()) return;
      if (shrinkStep()) return setTimer(kShrinkOffTimer, 1);
      frame = kTurnOff;
      // On the way back there is a rest at the small size too, before growing; on the way to
      // recording the growth follows on the next frame.
      return setTimer(kGrowOffTimer, kSettleFrames);
    case kGrowOffTimer:
      if (growStep()) return setTimer(kGrowOffTimer, 1);
      frame = kTurnOn;
      return setTimer(kStopTimer, kSettleFrames);
    case kStopTimer:
      frame = kIdle;
      return stopRecord(app());
    default:
      return;
  }
}

}  // namespace tt::game
