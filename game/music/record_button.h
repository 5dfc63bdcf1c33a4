// The record button. Frames: 0 idle, 1 and 3 in between, 2 recording.
// A press squeezes it and starts (from frame 0) or stops a recording.
//
// Timers: 0 shrink and 1 grow on the way to recording, 2 starts it; 3
// shrink and 4 grow on the way back, 5 stops it. A press is absorbed while
// 1 to 4 are counting (not 5).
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
