// The home button of the music screens: the only way back to the menu. It
// does not navigate itself; it starts the end of play (win_end) and stays
// frozen for the rest of the screen, so neither a second tap nor a second
// back key starts another.
#pragma once

#include "game/ui/btn.h"

namespace tt::game {

class btnHome : public btn {
 public:
  void onCreate() override;
  void onPress() override;
  void onLateFrame() override;  // the right-edge rule
  void onUser(int n) override;
  // Activates at once, without the press squeeze or its sound.
  void onBackKey() override;
};

}  // namespace tt::game
