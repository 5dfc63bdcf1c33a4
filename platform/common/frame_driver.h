// The outer frame, written once for both backends:
//
//   the frame's input (the window's events, or a test's), then the
//   script's lines due at this frame in their order, World::step, the
//   screenshots asked for, the picture presented, and the end of the
//   frame told to the observer (the window's recorder).
//
// A session recorded in the window replays headless frame for frame
// because both run this one sequence. The script's actions are applied
// here and nowhere else.
#pragma once

#include "engine/world.h"
#include "platform/common/core_platform.h"
#include "platform/common/frame_observer.h"
#include "platform/common/script.h"
#include "platform/common/trace.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tt::platform {

class FrameDriver {
 public:
  // The game's state for a script's dump (the composition root knows it).
  using StateDump = std::function<TraceLine()>;

  FrameDriver(CorePlatform& platform, World& world, StateDump dump)
      : platform_(platform), world_(world), dump_(std::move(dump)) {}

  // Lines applied at their frames; the script must outlive the driver.
  void setScript(const Script* script) { script_ = script; }
  void setObserver(FrameObserver* observer) { observer_ = observer; }

  // One frame; `input` applies the frame's own input (apply() or the
  // platform directly) after its edges were cleared.
  template <class F>
  void step(F&& input) {
    platform_.beginFrame(next_frame_);
    input();
    finishFrame();
  }
  void step() {
    step([] {});
  }

  // Applies one action now, before this frame's handlers.
  void apply(const ScriptAction& action);

  uint64_t nextFrame() const { return next_frame_; }
  // A script's quit was applied; the run ends after its frame.
  bool quitApplied() const { return quit_; }

 private:
  void finishFrame();

  CorePlatform& platform_;
  World& world_;
  StateDump dump_;
  const Script* script_ = nullptr;
  FrameObserver* observer_ = nullptr;
  size_t next_line_ = 0;
  uint64_t next_frame_ = 0;
  bool quit_ = false;
  std::vector<ScreenshotAction> shots_;  // taken after the frame is drawn
};

}  // namespace tt::platform
