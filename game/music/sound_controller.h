// The note sequencer entity: owns the schedule that times recordings and
// replays, and the sequencer globals. One lives for the whole run.
#pragma once

#include "game/base/app.h"
#include "game/music/replay_routines.h"

#include <array>

namespace tt::game {

class soundController : public Obj {
 public:
  // Timer handlers the sequencer routines run at once, never counted down.
  static constexpr int kStartTimer = 0;  // the schedule from step 0 at full speed
  static constexpr int kStopTimer = 1;   // stops and empties the schedule

  void onCreate() override;
  void onDestroy() override;
  void onTimer(int n) override;

  // Routines the schedule invokes, resolved once at creation (kNone when
  // missing: such a moment is never added).
  RoutineId stop_record = kNone;
  RoutineId stop_replay = kNone;
  std::array<std::array<RoutineId, kKeyCount>, kColumnCount> entry_routines{};
};

// The sequencer, or nullptr when none exists.
soundController* findSoundController(App& app);

}  // namespace tt::game
