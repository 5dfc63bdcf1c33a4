// The background tune switch. Frames: 0 tune off, 1 tune on. A release (or
// kActivate, silently) squeezes it, switching the frame at the bottom; at
// full size it starts or stops the tune. When the tune has played out,
// kShrinkTimer squeezes it back to off.
//
// Timers: kShrinkTimer (and, while the tune plays, the wait for its end),
// kGrowTimer grows and acts. A release during a squeeze is absorbed; one while the tune
// plays cuts the wait short and switches it off.
#pragma once

#include "game/music/transport_button.h"

namespace tt::game {

class noteButton : public transportButton {
 public:
  void onCreate() override;
  void onRelease() override;
  void onUser(int n) override;
  void onTimer(int n) override;
  void onScreenEnd() override;

 private:
  void act();
};

}  // namespace tt::game
