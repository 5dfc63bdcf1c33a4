/*
 * Changes screen only once the target id has proved valid, so an unknown one never reaches the
 * world.
 */
#include "game/app/navigation.h"

#include "game/app/app.h"
#include "game/app/helpers.h"

namespace tt::game {

void room_goto_ext(App& app, ScreenId target, int /*type*/, bool /*free*/) {
  if (!app.world.screens().valid(target)) {
    dlog(app, "room_goto_ext: unknown screen " + std::to_string(target));
    return;
  }
  app.world.gotoScreen(target);
}

}  // namespace tt::game
