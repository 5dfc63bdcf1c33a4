// The ads controller: lives for the whole run.
#pragma once

#include "game/app/app.h"

namespace tt::game {

class mediation : public Obj {
 public:
  void onCreate() override;
};

}  // namespace tt::game
