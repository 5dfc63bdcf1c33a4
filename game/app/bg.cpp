/*
 * Centres the background on the current screen, or on half the reference size without a screen
 * definition.
 */
#include "game/app/bg.h"

namespace tt::game {

void bg::onCreate() {
  depth = 1;
  const ScreenDef* screen = world().screenDef();
  x = screen ? screen->width / 2 : static_cast<float>(g().ref_width / 2);
  y = screen ? screen->height / 2 : static_cast<float>(g().ref_height / 2);
  track_back_key = true;
}

}  // namespace tt::game
