// The navigation carrier: takes a navigation through the freeing screen
// rm_free_res, shows the picture of the screen being left until then, and
// starts the second stage there.
#pragma once

#include "game/base/app.h"

namespace tt::game {

class free_res : public Obj {
 public:
  void onCreate() override;
  void onScreenStart() override;
  void onTimer(int n) override;

  ScreenId rmm = kNone;  // target screen
  int type = kNone;      // transition type

 private:
  static constexpr int kGotoTimer = 1;  // the second stage, a frame after arriving
};

}  // namespace tt::game
