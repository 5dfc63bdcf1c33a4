// The animals screen's controller: allows an interstitial 60 s after the
// screen starts (show_inter_in_music). The transport buttons re-arm its
// kInterAllowanceTimer when they have asked for one.
#pragma once

#include "game/base/app.h"

namespace tt::game {

inline constexpr int kInterAllowanceFrames = 60 * 30;
// The timer of every screen controller that sets show_inter_in_music.
inline constexpr int kInterAllowanceTimer = 0;

class thirdRoomController : public Obj {
 public:
  void onCreate() override;
  void onTimer(int n) override;
};

}  // namespace tt::game
