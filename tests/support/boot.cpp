/*
 * Brings a session to a screen by stepping frames until the world is on it with no change pending
 * and no carrier or transition alive. Booting and direct moves end in the same bounded wait, which
 * reports the session's state when the limit runs out. Screens of the tests' own are registered
 * separately, before boot.
 */
#include "tests/support/boot.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace tt::testing {

namespace {

// An unknown name also gives 0, which settledOn reads as gone; the failure added here keeps a
// misspelt type from passing unnoticed.
int alive(const World& world, std::string_view type_name) {
  const TypeId type = world.types().find(type_name);
  if (type == kNone) {
    ADD_FAILURE() << "no entity type named " << type_name;
    return 0;
  }
  return world.count(type);
}

// Keeps the platform's direct pointer handlers off on its screen, as the
// touch dispatcher does on the menu screens.
class DispatcherOnly : public Entity {
 public:
  void onEarlyFrame() override { world().platform().input().primarySuppressed = true; }
};

constexpr std::string_view kDispatcherOnlyType = "test_dispatcher_only";

}  // namespace

bool settledOn(app::Session& session, ScreenId screen) {
  const World& w = session.world();
  return w.screen() == screen && w.pendingScreen() == kNone && alive(w, "free_res") == 0 &&
         alive(w, "swap_room") == 0;
}

bool stepUntilSettledOn(app::Session& session, ScreenId screen, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (settledOn(session, screen)) return true;
    session.step();
  }
  // The loop checks before it steps, so the last step needs its own check: limit 1 means one step
  // and two checks.
  if (settledOn(session, screen)) return true;
  const World& w = session.world();
  ADD_FAILURE() << "not settled on " << w.screens().name(screen) << " after " << limit
                << " frames: on " << w.screens().name(w.screen()) << ", pending "
                << w.screens().name(w.pendingScreen()) << ", free_res alive "
                << alive(w, "free_res") << ", swap_room alive " << alive(w, "swap_room");
  return false;
}

bool bootToMenu(app::Session& session) {
  session.boot();
  return stepUntilSettledOn(session, session.app().ids.rm_menu);
}

bool moveTo(app::Session& session, ScreenId screen) {
  if (!session.world().gotoScreen(screen)) {
    ADD_FAILURE() << "screen " << screen << " refused";
    return false;
  }
  // When the target is already the current screen the wait may end at once, so this step makes
  // sure a frame runs after the request.
  session.step();
  return stepUntilSettledOn(session, screen);
}

ScreenId addTestScreen(World& world, Delivery delivery, std::string name) {
  ScreenDef def;
  // Copied, not moved: the failure message below still reads name.
  def.name = name;
  if (delivery == Delivery::kDispatcherOnly) {
    TypeId type = world.types().find(kDispatcherOnlyType);
    if (type == kNone) type = world.types().add<DispatcherOnly>(kDispatcherOnlyType);
    def.placed.push_back({type, 0, 0, 0});
  }
  const ScreenId id = world.screens().add(std::move(def));
  if (id == kNone) ADD_FAILURE() << "a screen named " << name << " exists already";
  return id;
}

}  // namespace tt::testing
