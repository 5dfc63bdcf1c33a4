// The link from a close button or a screen locker to the entity that made
// it: a tap runs the owner's callback; once the owner is gone the part
// removes itself on its next tap.
#pragma once

#include "game/base/callback.h"

namespace tt::game {

inline void forward_to_owner(Entity& self, const Callback& owner) {
  owner.run(self.world());
  if (!self.world().exists(owner.target)) self.destroy();
}

}  // namespace tt::game
