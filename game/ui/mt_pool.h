// The touch dispatcher: one entity for the whole run. Its early frame
// handler turns the five pointers into press and release handlers of the
// nearest interface entity (mtObj) and hands the device back key to the
// nearest entity that asks for it, so all of them have run before any frame
// handler of the same frame.
#pragma once

#include "engine/input.h"
#include "game/base/app.h"

#include <array>

namespace tt::game {

// Only entities nearer than this depth can take the back key.
inline constexpr int kBackKeyDepthLimit = 99999;

class mtPool : public Obj {
 public:
  void onCreate() override;
  void onEarlyFrame() override;

  // Per pointer: its touch went down / went up this frame.
  std::array<bool, kPointerCount> mt_left_pressed{};
  std::array<bool, kPointerCount> mt_left_released{};

 private:
  void dispatchBackKey();
  void walk();
  void suppressDirectPointer();

  TypeId mt_obj_type_ = kNone;
  // Pointer positions of this frame, layout units.
  std::array<float, kPointerCount> px_{};
  std::array<float, kPointerCount> py_{};
};

}  // namespace tt::game
