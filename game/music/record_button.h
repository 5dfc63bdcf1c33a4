// The record button. Frames: 0 idle, 1 and 3 in between, 2 recording.
// A press squeezes it and starts (from frame 0) or stops a recording.
//
// Timers: a shrink and a grow on the way to recording, then the start; a
// shrink and a grow on the way back, then the stop. A press is absorbed
// while any but the first shrink and the stop are counting.
#pragma once

#include "game/music/transport_button.h"

namespace tt::game {

class recordButton : public transportButton {
 public:
  void onCreate() override;
  void onPress() override;
  void onTimer(int n) override;

 private:
  bool squeezing() const;
};

}  // namespace tt::game
