#include "game/music/record_button.h"

#include "game/app/image_cache.h"
#include "game/app/sound.h"
#include "game/music/inter_check.h"
#include "game/music/sequencer.h"

namespace tt::game {

namespace {
constexpr int kIdle = 0, kTurnOn = 1, kRecording = 2, kTurnOff = 3;
constexpr int kSettleFrames = 5;  // at full size (start) or small (stop) before acting
}  // namespace

void recordButton::onCreate() {
  transportButton::onCreate();
  image = loadSprite(app(), "UI/transport/btn_record.png", "spr_btn_record");
}

void recordButton::onPress() {
  if (!firstInputThisFrame()) return;
  snd(app(), g().fx_button);
  setTimer(frameIndex() == kIdle ? 0 : 3, 1);
}

bool recordButton::squeezing() const {
  return counting(1) || counting(2) || counting(3) || counting(4);
}

void recordButton::onTimer(int n) {
  switch (n) {
    case 0:
      if (squeezing()) return;
      if (shrinkStep()) return setTimer(0, 1);
      frame = kTurnOn;
      return setTimer(1, 1);
    case 1:
      if (growStep()) return setTimer(1, 1);
      frame = kTurnOff;
      return setTimer(2, kSettleFrames);
    case 2:
      frame = kRecording;
      if (isReplay(app())) stopReplay(app());
      if (inter_check_and_show(app())) rearmScreenController(app());
      return startRecord(app());
    case 3:
      if (squeezing()) return;
      if (shrinkStep()) return setTimer(3, 1);
      frame = kTurnOff;
      return setTimer(4, kSettleFrames);
    case 4:
      if (growStep()) return setTimer(4, 1);
      frame = kTurnOn;
      return setTimer(5, kSettleFrames);
    case 5:
      frame = kIdle;
      return stopRecord(app());
    default:
      return;
  }
}

}  // namespace tt::game
