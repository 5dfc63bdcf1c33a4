#pragma once

#include <cstdint>

namespace tt {

// Handler kinds whose presence the engine tracks per type, so the frame loop
// visits only the entities that have something to run.
enum class Handler : uint8_t {
  kCreate,
  kDestroy,
  kEarlyFrame,
  kFrame,
  kLateFrame,
  kDraw,
  kOverlayDraw,
  kPostDraw,
  kPress,
  kRelease,
  kGlobalPress,
  kGlobalRelease,
  kPointerEnter,
  kBackKey,
  kTab,
  kHome,
  kScreenStart,
  kScreenEnd,
  kAnimationEnd,
  kNotify,
  kTimer,
  kUser,
  kCount
};

using HandlerMask = uint32_t;
static_assert(static_cast<int>(Handler::kCount) <= 32);

constexpr HandlerMask bit(Handler h) {
  return HandlerMask{1} << static_cast<int>(h);
}

inline constexpr int kTimerCount = 12;  // timers 0..11
inline constexpr int kUserCount = 16;   // custom handlers 0..15

}  // namespace tt
