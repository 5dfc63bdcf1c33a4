// The base button: a press plays the button sound and squeezes the button
// to 95 % and back over nine frames while every other button is frozen, then
// runs its kActivate handler, where subtypes do their job.
#pragma once

#include "engine/color.h"
#include "game/ui/mt_obj.h"

namespace tt::game {

inline constexpr Color kLabelBrown = Color::rgb(0x784829);  // tint of every interface text

// The smallest scale of the press squeeze, as a fraction of the scale at
// the press.
inline constexpr float kSqueezeScale = 0.95f;

// Custom handler numbers of buttons.
inline constexpr int kActivate = 15;
inline constexpr int kAfterParentalGate = 14;

// One step of the press squeeze: advances `pos` by `delta` (clamped to
// 0..1) and sets the scale on the curve from `start` down to `end` at the
// middle and back. True when the squeeze has reached its end; nine steps of
// 0.1 reach it although their float sum falls just short of 1.
bool squeeze_step(double& pos, double delta, float start, float end, Entity& self);

class btn : public mtObj {
 public:
  void onCreate() override;
  void onDestroy() override;
  void onPress() override;
  void onFrame() override;
  void onScreenStart() override;
  void onDraw() override;

  ImageId spr = kNoImage;  // label text image, drawn by subtypes; owned by spr_text
  Color col = kLabelBrown;
  double btn_pos = 0;       // 0..1 through the squeeze; 0 = idle
  bool btn_frozen = false;  // a press is being animated; further presses are ignored
  float btn_start_scale = 0;
  float btn_end_scale = 0;
  double btn_delta_pos = 0.1;  // per frame
  bool btn_auto_align = true;  // align_ui at screen start
  int btn_align_type = 0;
};

// Sets mt_enable on every btn entity except `except` (none: all of them).
void set_buttons_enabled(World& world, bool enabled, EntityId except = kNoEntity);

}  // namespace tt::game
