// A button with the press squeeze of btn but no sound and no freezing of
// other buttons; at the end of the squeeze it runs kActivate.
#pragma once

#include "game/ui/mt_obj.h"

namespace tt::game {

class btn_text : public mtObj {
 public:
  void onPress() override;
  void onFrame() override;
  void onScreenStart() override;

  double btn_pos = 0;       // 0..1 through the squeeze; 0 = idle
  bool btn_frozen = false;  // nothing in the type sets it; true blocks presses
  float btn_start_scale = 0;
  float btn_end_scale = 0;
  double btn_delta_pos = 0.1;
  bool btn_auto_align = true;
  int btn_align_type = 0;
};

}  // namespace tt::game
