// The background entity: lives for the whole run, at the centre of the
// screen, and may take the device back key.
#pragma once

#include "game/app/app.h"

namespace tt::game {

class bg : public Obj {
 public:
  void onCreate() override;
};

}  // namespace tt::game
