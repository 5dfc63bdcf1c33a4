// A dark blocker over the whole visible view, just behind a dialog or the
// parental gate: it takes every touch that no part of the window takes and
// forwards it to its callback `owner`.
#pragma once

#include "game/base/callback.h"
#include "game/ui/mt_obj.h"

namespace tt::game {

inline constexpr float kLockerOpacity = 0.6f;

class screen_locker : public mtObj {
 public:
  // Covers the visible view: placed at its top-left corner, scaled to its
  // size in layout units.
  void onCreate() override;
  void onViewRefit(double dx, double dy) override;  // covers the new view
  void onPress() override;
  void onDraw() override;
  // From the position to position + scale: the view it covers.
  bool mtHit(float px, float py) const override;

  Callback owner;
};

}  // namespace tt::game
