#include "game/ui/btn_text.h"

#include "game/base/view.h"
#include "game/ui/btn.h"

namespace tt::game {

// A press during the squeeze finds btn_pos above 0 and does nothing.
void btn_text::onPress() {
  if (btn_frozen || btn_pos != 0) return;
  btn_pos = btn_delta_pos;
  btn_start_scale = xscale;
  btn_end_scale = btn_start_scale * kSqueezeScale;
}

void btn_text::onFrame() {
  if (btn_pos == 0) return;
  if (!squeeze_step(btn_pos, btn_delta_pos, btn_start_scale, btn_end_scale, *this)) return;
  btn_pos = 0;
  runUser(kActivate);
}

void btn_text::onScreenStart() {
  if (btn_auto_align) align_ui(*this, btn_align_type);
}

}  // namespace tt::game
