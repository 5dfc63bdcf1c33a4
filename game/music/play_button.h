// The play and pause button. Frames: 0 idle or paused, 1 replay running.
// A release squeezes it, switching the frame at the bottom; at full size
// it replays, continues, pauses, or springs back when there is nothing to
// replay on this screen.
//
// Timers: kShrinkTimer (also run at once by stopReplay, which brings the
// button back to frame 0), kGrowTimer grows and decides. A release is
// absorbed while either is counting.
#pragma once

#include "game/music/transport_button.h"

namespace tt::game {

class playButton : public transportButton {
 public:
  void onCreate() override;
  void onRelease() override;
  void onTimer(int n) override;

 private:
  void decide();
};

}  // namespace tt::game
