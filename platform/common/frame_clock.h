// The frame clock both backends keep: frames at 30 per second from the
// configured start, so a session recorded in the window replays headless
// with the same times.
#pragma once

#include "engine/platform.h"

#include <cstdint>

namespace tt::platform {

inline constexpr double kFramesPerSecond = 30.0;

// The clock during `frame` of a run whose frame 0 is at `start`.
inline DateTime frameTime(DateTime start, uint64_t frame) {
  return {start.seconds + static_cast<double>(frame) / kFramesPerSecond};
}

}  // namespace tt::platform
