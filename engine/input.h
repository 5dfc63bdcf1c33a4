// Input state of one frame, as the platform hands it to the engine.
//
// The platform gathers events between frames and applies them, in order, at
// the start of the next frame; during a frame the state is fixed. Positions
// are window pixels. Handlers read it through the world, which converts
// positions to layout units.
#pragma once

#include <array>

namespace tt {

inline constexpr int kPointerCount = 5;  // a sixth finger is ignored

struct PointerState {
  float x = 0;  // window pixels
  float y = 0;
  bool held = false;      // down now
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame (a tap may go down and up in one frame)
};

struct InputState {
  std::array<PointerState, kPointerCount> pointers{};
  bool back = false;  // device back key (Escape on desktop) pressed this frame
  bool tab = false;
  bool home = false;

  // Set by the touch dispatcher: the engine then skips its own direct
  // handlers for the primary pointer (pointer 0) / the back key this frame.
  bool primarySuppressed = false;
  bool backConsumed = false;

  // Clears the per-frame edges; held pointers stay held.
  void beginFrame() {
    for (auto& p : pointers) p.pressed = p.released = false;
    back = tab = home = false;
    primarySuppressed = backConsumed = false;
  }
};

}  // namespace tt
