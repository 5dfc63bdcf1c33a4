// A call back into an entity: the services that finish later (the parental
// gate, an interstitial, a close button or screen locker) hold one and run
// it when they are done. The handle may go stale meanwhile; running then
// does nothing.
#pragma once

#include "engine/handler.h"
#include "engine/world.h"

namespace tt::game {

struct Callback {
  EntityId target = kNoEntity;
  int handler = kNone;  // custom handler of target, 0..kUserCount-1

  bool isNone() const { return target.isNone(); }
  bool validHandler() const { return handler >= 0 && handler < kUserCount; }
  // The target, when it still exists and the handler is one it can run.
  Entity* entity(World& world) const { return validHandler() ? world.get(target) : nullptr; }
  // Runs the handler of the target; false when the target is gone or the
  // handler out of range.
  bool run(World& world) const {
    Entity* e = entity(world);
    if (e) e->runUser(handler);
    return e != nullptr;
  }

  friend bool operator==(const Callback&, const Callback&) = default;
};

inline constexpr Callback kNoCallback{};

}  // namespace tt::game
