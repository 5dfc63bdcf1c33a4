// What the three transport buttons share: their own frame-counted timers,
// the squeeze to 70 % and back, the right-edge rule and re-arming the
// screen controller.
#pragma once

#include "game/ui/mt_obj.h"

#include <array>
#include <cstdint>
#include <limits>

namespace tt::game {

inline constexpr int kTransportTimers = 6;  // timers 0..5

// Timers set to n in frame F run their handler (onTimer) in frame F + n,
// during the frame handlers, whichever phase set them: a press, a schedule
// moment or another timer's handler. The engine's timers would also count
// frame F when set before its timer pass, which would shorten the squeezes
// by a frame at every hand-over. Setting a timer that is counting never
// puts it off: a press mid-squeeze leaves the squeeze's pace alone.
class transportButton : public mtObj {
 public:
  void onCreate() override;
  void onFrame() override;      // counts the timers down
  void onLateFrame() override;  // the right-edge rule
  // Moves with the home button at the column's head (align_ui): the
  // column stays one group at every window shape.
  void onScreenStart() override;

  // Frames until the handler runs, counting this frame until the timers
  // have been counted in it; -1 for idle or an unknown timer.
  int timerValue(int n) const;

 protected:
  void setTimer(int n, int frames);
  bool counting(int n) const { return timerValue(n) > 0; }
  // One squeeze step each; false, with no step taken, at the bottom (0.7)
  // or at full size (then both scales are exactly 1).
  bool shrinkStep();
  bool growStep();
  // False for a repeated press or release in the same frame: pointer 0
  // reaches the button through the dispatcher and the platform alike. False
  // as well while the interface is blocked (mt_enable off), which only the
  // dispatcher heeds.
  bool firstInputThisFrame();

 private:
  static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
  std::array<uint64_t, kTransportTimers> due_{kNever, kNever, kNever, kNever, kNever, kNever};
  uint64_t counted_ = kNever;  // the last frame whose timers were counted
  uint64_t input_frame_ = kNever;
};

// Sets timer 0 of every entity of the current screen's controller type
// (the screen's name followed by "Controller") to 60 s; nothing without one.
void rearmScreenController(App& app);

}  // namespace tt::game
