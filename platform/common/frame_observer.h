// What watches the outer frame (frame_driver.h): every action as it is
// applied, and each frame's end. The window's recorder is one.
#pragma once

#include "platform/common/script.h"

#include <cstdint>

namespace tt::platform {

class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  virtual void applied(uint64_t frame, const ScriptAction& action) = 0;
  virtual void frameEnded() = 0;
};

}  // namespace tt::platform
