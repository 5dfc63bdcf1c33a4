// The close button that dialogs and the parental gate put on their window:
// activating it runs the callback `owner`.
#pragma once

#include "game/base/callback.h"
#include "game/ui/btn.h"

namespace tt::game {

// Half the side of the square the close button covers without an image of
// its own, layout units at scale 1.
inline constexpr float kCloseHalfSize = 22;

class btn_close : public btn {
 public:
  void onCreate() override;
  void onUser(int n) override;
  void onDraw() override;
  // Without an image: the square of kCloseHalfSize around the position.
  bool mtHit(float px, float py) const override;

  Callback owner;
};

}  // namespace tt::game
