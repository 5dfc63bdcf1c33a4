// The link from a close button or a screen locker to the entity that made
// it: a tap runs the owner's custom handler `ev`; once the owner is gone the
// part removes itself on its next tap.
#pragma once

#include "engine/world.h"

namespace tt::game {

inline void forward_to_owner(Entity& self, EntityId obj, int ev) {
  if (Entity* owner = self.world().get(obj); owner && ev >= 0 && ev < 16) owner->runUser(ev);
  if (!self.world().exists(obj)) self.destroy();
}

}  // namespace tt::game
