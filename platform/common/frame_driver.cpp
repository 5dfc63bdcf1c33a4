/*
 * Carries one frame from its script lines to the presented picture. finishFrame sends the due
 * actions through apply, which hands them to the platform or trace, or just notes a screenshot or
 * quit; then the world steps and the noted screenshots are taken.
 */
#include "platform/common/frame_driver.h"

#include <type_traits>

namespace tt::platform {

void FrameDriver::apply(const ScriptAction& action) {
  if (observer_) observer_->applied(next_frame_, action);
  std::visit(
      [this](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, TouchAction> || std::is_same_v<A, KeyAction> ||
                      std::is_same_v<A, SetAction>) {
          platform_.apply(a);
        } else if constexpr (std::is_same_v<A, NotifyAction>) {
          platform_.notify(a.notification);
        } else if constexpr (std::is_same_v<A, DumpAction>) {
          if (dump_) platform_.trace().write(next_frame_, "state", dump_());
        } else if constexpr (std::is_same_v<A, QuitAction>) {
          quit_ = true;
        } else {
          static_assert(std::is_same_v<A, ScreenshotAction>);
          shots_.push_back(a);
        }
      },
      action);
}

void FrameDriver::finishFrame() {
  if (script_) {
    const std::vector<ScriptStep>& steps = script_->steps;
    // Equality needs steps in ascending frame order: one whose frame has already passed would hold
    // back all that follow.
    for (; next_line_ < steps.size() && steps[next_line_].frame == next_frame_; ++next_line_)
      apply(steps[next_line_].action);
  }
  world_.step();
  for (const ScreenshotAction& shot : shots_) platform_.screenshot(shot);
  shots_.clear();
  platform_.present();
  if (observer_) observer_->frameEnded();
  // Advanced last, so actions applied during the frame carry its number.
  ++next_frame_;
}

}  // namespace tt::platform
