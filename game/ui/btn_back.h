// The general back button: returns to the screen the user came from
// (room_pre) with a cross-fade; also takes the back key.
#pragma once

#include "game/ui/btn.h"

namespace tt::game {

// Where screens place it: the top-left corner, anchored there by align_ui.
inline constexpr float kBackButtonX = 68, kBackButtonY = 67;

class btnBack : public btn {
 public:
  void onCreate() override;
  void onUser(int n) override;
  void onBackKey() override;  // activates at once, without the squeeze
};

}  // namespace tt::game
