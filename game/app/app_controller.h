// The app controller: lives for the whole run, owns the sequencer, follows
// the service readiness and update-prompt notifications, plays the menu music
// on the menu screens and remembers the last screen left.
#pragma once

#include "game/app/app.h"

namespace tt::game {

class appController : public Obj {
 public:
  void onCreate() override;
  void onNotify(const nlohmann::json& note) override;
  void onScreenStart() override;
  void onScreenEnd() override;

  bool first_start = false;  // no menu visit yet in this run
};

}  // namespace tt::game
