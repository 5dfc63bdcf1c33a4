// A button that activates (kActivate) the moment it is touched and
// shows its highlight (frame 1) for 15 frames; a pointer held on it
// activates it again each time the highlight runs out. Where it is touched
// is judged by the primary pointer's position; any held pointer holds it.
#pragma once

#include "game/ui/mt_obj.h"

namespace tt::game {

inline constexpr int kAnimalHighlightFrames = 15;
inline constexpr int kAnimalHighlightTimer = 3;
inline constexpr int kAnimalHighlightOnly = 14;  // custom handler: highlight, no activation

class btn_animal : public mtObj {
 public:
  void onCreate() override;
  void onEarlyFrame() override;
  void onTimer(int n) override;
  // Subtypes act on 15 (activate) and run this for the others.
  void onUser(int n) override;

 private:
  void highlight();
};

}  // namespace tt::game
