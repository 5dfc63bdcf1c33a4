/*
 * Passes activation on to the callback in `owner`. The hit test and the drawing both ask whether
 * the image exists, so the touch area changes together with what is shown.
 */
#include "game/ui/btn_close.h"

#include "game/ui/owner_link.h"

#include <cmath>

namespace tt::game {

void btn_close::onCreate() {
  btn::onCreate();
  btn_auto_align = false;
}

void btn_close::onUser(int n) {
  if (n == kActivate) forward_to_owner(*this, owner);
}

bool btn_close::mtHit(float px, float py) const {
  if (world().images().exists(image)) return btn::mtHit(px, py);
  // A mirrored button has a negative scale; without abs the half sizes would be negative and the
  // range below could never match.
  const float hx = kCloseHalfSize * std::abs(xscale);
  const float hy = kCloseHalfSize * std::abs(yscale);
  return px >= x - hx && px < x + hx && py >= y - hy && py < y + hy;
}

// Until the owner gives it an image: a brown square with a white cross.
void btn_close::onDraw() {
  if (world().images().exists(image)) {
    btn::onDraw();
    return;
  }
  Renderer& r = world().platform().renderer();
  const float hx = kCloseHalfSize * xscale;
  const float hy = kCloseHalfSize * yscale;
  r.fillRect(x - hx, y - hy, x + hx, y + hy, col, alpha);
  const float cx = hx * 0.5f, cy = hy * 0.5f;
  const float width = 5 * std::abs(xscale);
  r.drawLine(x - cx, y - cy, x + cx, y + cy, width, kWhite, alpha);
  r.drawLine(x - cx, y + cy, x + cx, y - cy, width, kWhite, alpha);
}

}  // namespace tt::game
