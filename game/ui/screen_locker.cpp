/*
 * Position and scale hold one rectangle copied from the view's globals; the hit test and the
 * drawing both read it, so touch and shade match.
 */
#include "game/ui/screen_locker.h"

#include "game/ui/owner_link.h"

#include <algorithm>

namespace tt::game {

void screen_locker::onCreate() {
  mtObj::onCreate();
  // Zeros do here: the refit ignores its offsets and rereads the whole view.
  onViewRefit(0, 0);
}

void screen_locker::onViewRefit(double /*dx*/, double /*dy*/) {
  const Globals& gl = g();
  x = static_cast<float>(gl.view_x);
  y = static_cast<float>(gl.view_y);
  xscale = static_cast<float>(gl.game_width);
  yscale = static_cast<float>(gl.game_height);
}

void screen_locker::onPress() {
  forward_to_owner(*this, owner);
}

bool screen_locker::mtHit(float px, float py) const {
  // Sorted edges allow a negative scale; with x 0 and xscale 1024, px 0 hits and 1024 misses.
  const float x0 = std::min(x, x + xscale), x1 = std::max(x, x + xscale);
  const float y0 = std::min(y, y + yscale), y1 = std::max(y, y + yscale);
  return px >= x0 && px < x1 && py >= y0 && py < y1;
}

void screen_locker::onDraw() {
  world().platform().renderer().fillRect(x, y, x + xscale, y + yscale, kBlack, kLockerOpacity);
}

}  // namespace tt::game
