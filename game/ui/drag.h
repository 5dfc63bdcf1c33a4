// An interface entity that follows its pointer, keeping the offset at which
// it was grabbed.
#pragma once

#include "game/ui/mt_obj.h"

namespace tt::game {

class drag : public mtObj {
 public:
  void onPress() override;
  void onFrame() override;
  void onGlobalRelease() override;

  bool md = false;           // being dragged
  float md_x = 0, md_y = 0;  // position minus the pointer's at the grab
};

}  // namespace tt::game
