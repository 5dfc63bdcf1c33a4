#include "game/base/navigation.h"

#include "game/base/app.h"
#include "game/base/free_res.h"
#include "game/base/helpers.h"
#include "game/base/image_cache.h"
#include "game/base/swap_room.h"

#include <string>

namespace tt::game {

namespace {

// First stage: the carrier takes the navigation to rm_free_res. One already
// on its way there is retargeted, so the last request of a frame wins.
void carry(App& app, ScreenId target, int type) {
  World& w = app.world;
  auto* carrier = static_cast<free_res*>(w.first(w.types().idOf<free_res>()));
  if (carrier) {
    w.gotoScreen(app.ids.rm_free_res);
  } else {
    carrier = w.create<free_res>(1, 1, -1);
  }
  if (!carrier) return;
  carrier->rmm = target;
  carrier->type = type;
}

}  // namespace

void room_goto_ext(App& app, ScreenId target, int type, bool free) {
  if (!app.world.screens().valid(target)) {
    dlog(app, "room_goto_ext: unknown screen " + std::to_string(target));
    return;
  }
  if (target == app.ids.rm_free_res) {
    // Only a navigation passes through it; entered on its own it would
    // never leave.
    dlog(app, "room_goto_ext: rm_free_res is not a target");
    return;
  }
  if (free && app.screen() != app.ids.rm_free_res) {
    carry(app, target, type);
    return;
  }
  app.g.room_next_ = target;
  if (free) FreeRes(app);
  app.world.gotoScreen(target);
  auto* transition = app.world.create<swap_room>(0, 0, -1);
  if (!transition) return;
  transition->type = type;
  transition->runUser(swap_room::kStart);
}

void registerNavigationTypes(App& app) {
  TypeRegistry& types = app.world.types();
  types.add<free_res, void>("free_res", {.persistent = true});
  types.add<swap_room, void>("swap_room", {.persistent = true});
}

}  // namespace tt::game
