/*
 * A press stores the grab offset, each frame adds it to the pointer's position, and a release
 * stops the following.
 */
#include "game/ui/drag.h"

namespace tt::game {

void drag::onPress() {
  md = true;
  md_x = x - mt_mouse_x;
  md_y = y - mt_mouse_y;
}

void drag::onFrame() {
  if (!md) return;
  x = mt_mouse_x + md_x;
  y = mt_mouse_y + md_y;
}

void drag::onGlobalRelease() {
  md = false;
}

}  // namespace tt::game
