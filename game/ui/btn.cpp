/*
 * Plays a button's press as a short animation. onPress stores the current scale, freezes the
 * button and disables the others; onFrame then advances the squeeze each frame until its last step
 * enables them again and runs kActivate.
 */
#include "game/ui/btn.h"

#include "game/base/sound.h"
#include "game/base/view.h"

#include <algorithm>
#include <cmath>

namespace tt::game {

namespace {
constexpr double kSqueezeEndTolerance = 1e-6;
}  // namespace

bool squeeze_step(double& pos, double delta, float start, float end, Entity& self) {
  pos = std::clamp(pos + delta, 0.0, 1.0);
  if (pos >= 1.0 - kSqueezeEndTolerance) pos = 1.0;
  const auto c = static_cast<float>(std::abs(2.0 * pos - 1.0));
  // c is 1 at both ends and 0 at the middle: with start 1 and end 0.95, pos 0.1 gives c 0.8 and
  // scale 0.99.
  self.xscale = self.yscale = end + (start - end) * c;
  return pos >= 1.0;
}

void set_buttons_enabled(World& world, bool enabled, EntityId except) {
  world.forEach(world.types().idOf<btn>(), [&](Entity& e) {
    if (e.id() != except) static_cast<btn&>(e).mt_enable = enabled;
  });
}

void btn::onCreate() {
  mtObj::onCreate();
  anim_speed = 0;
}

// A button that goes in the middle of its squeeze leaves none frozen.
void btn::onDestroy() {
  set_buttons_enabled(world(), true);
}

void btn::onPress() {
  if (btn_frozen) return;
  if (btn_pos == 0) {
    snd(app(), world().sounds().find("fx_button"));
    btn_pos = btn_delta_pos;
    btn_start_scale = xscale;
    btn_end_scale = btn_start_scale * kSqueezeScale;
    btn_frozen = true;
  }
  set_buttons_enabled(world(), false, id());
}

void btn::onFrame() {
  if (btn_pos == 0) return;
  if (!squeeze_step(btn_pos, btn_delta_pos, btn_start_scale, btn_end_scale, *this)) return;
  // The state is reset before the handler runs, so kActivate finds this button idle and the others
  // enabled.
  btn_pos = 0;
  set_buttons_enabled(world(), true);
  btn_frozen = false;
  runUser(kActivate);
}

void btn::onScreenStart() {
  if (btn_auto_align) align_ui(*this, btn_align_type);
}

void btn::onDraw() {
  drawSelf();
}

}  // namespace tt::game
