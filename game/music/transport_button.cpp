/*
 * Keeps the transport buttons' timers as absolute frame numbers and runs the due ones in the frame
 * handler. It also supplies the scale steps of the squeeze, the filter for doubled input and the
 * re-arming of the screen controller. A derived button that overrides the frame handler has to
 * call this one, or its timers never run.
 */
#include "game/music/transport_button.h"

#include "game/base/view.h"
#include "game/music/register_transport.h"
#include "game/music/third_room_controller.h"

#include <algorithm>
#include <string>

namespace tt::game {

namespace {
constexpr float kScaleStep = 0.05f;
constexpr float kBottomScale = 0.7f;
constexpr float kScaleTolerance = 1e-3f;  // the float sums of six steps miss 0.7 and 1 slightly

bool validTimer(int n) {
  return n >= 0 && n < kTransportTimers;
}
}  // namespace

void transportButton::onCreate() {
  mtObj::onCreate();
  frame = 0;
  anim_speed = 0;
}

void transportButton::onFrame() {
  const uint64_t now = world().frameNumber();
  for (size_t i = 0; i < due_.size() && alive(); ++i) {
    if (due_[i] > now) continue;
    // Cleared before the handler runs, so that a handler can re-arm its own timer without the new
    // deadline being wiped afterwards.
    due_[i] = kNever;
    onTimer(static_cast<int>(i));
  }
  counted_ = now;
}

void transportButton::onScreenStart() {
  align_ui_with(*this, 0, kTransportX, kHomeY);
}

void transportButton::onLateFrame() {
  anchor_right_edge(*this);
}

int transportButton::timerValue(int n) const {
  if (!validTimer(n)) return -1;
  const uint64_t due = due_[static_cast<size_t>(n)];
  if (due == kNever) return -1;
  const uint64_t now = world().frameNumber();
  const uint64_t left = due > now ? due - now : 0;
  // Set to 2 in frame 10, a timer is due in frame 12: it reads 3 before frame 10 is counted and 2
  // after.
  return static_cast<int>(counted_ == now ? left : left + 1);
}

void transportButton::setTimer(int n, int frames) {
  if (!validTimer(n)) return;
  uint64_t& due = due_[static_cast<size_t>(n)];
  if (frames <= 0) {
    due = kNever;
    return;
  }
  // The earlier deadline wins, and idle is the largest value, so any new one replaces it.
  due = std::min(due, world().frameNumber() + static_cast<uint64_t>(frames));
}

bool transportButton::shrinkStep() {
  // Without the tolerance, a sum just above 0.7 after six steps would allow a seventh, down to
  // 0.65.
  if (xscale <= kBottomScale + kScaleTolerance) return false;
  xscale -= kScaleStep;
  yscale -= kScaleStep;
  return true;
}

bool transportButton::growStep() {
  if (xscale < 1 - kScaleTolerance) {
    xscale += kScaleStep;
    yscale += kScaleStep;
    return true;
  }
  xscale = yscale = 1;
  return false;
}

bool transportButton::firstInputThisFrame() {
  if (!mt_enable) return false;
  const uint64_t now = world().frameNumber();
  if (input_frame_ == now) return false;
  input_frame_ = now;
  return true;
}

void rearmScreenController(App& app) {
  std::string name(app.screenName(app.screen()));
  name += "Controller";
  app.world.forEach(app.world.types().find(name),
                    [](Entity& e) { e.timer[kInterAllowanceTimer] = kInterAllowanceFrames; });
}

}  // namespace tt::game
