// The game session: the world, the game's globals and its saved maps.
//
// An App registers every entity type, screen, sound and routine of the game
// on construction; boot() enters the start screen. Tests and the scenario
// runner make one per session over a platform of their choice. The class
// is ground, for every room to reach the session through; its construction
// and boot() (app.cpp) know every room.
#pragma once

#include "engine/map_storage.h"
#include "engine/world.h"
#include "game/base/globals.h"

#include <string>

namespace tt::game {

// Type and screen ids the game uses on hot paths or often, resolved once.
struct Ids {
  ScreenId rm_start = kNone, rm_menu = kNone, rm_free_res = kNone;
  ScreenId firstRoom = kNone, secondRoom = kNone, thirdRoom = kNone;
  ScreenId rm_parental = kNone, rm_langSel = kNone, rm_age_input = kNone;
};

// The window size the view was last fitted to (setup_view, the start
// screen's own fit); 0 x 0 before the first fit.
struct ViewFit {
  int window_w = 0, window_h = 0;
};

class App {
 public:
  explicit App(Platform& platform);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Enters the start screen; the start sequence runs from there.
  void boot();

  World world;
  Globals g;
  MapStorage storage;
  Ids ids;
  ViewFit view_fit;

  Platform& platform() const { return world.platform(); }
  SystemKind system() const { return world.platform().system(); }
  ScreenId screen() const { return world.screen(); }
  std::string_view screenName(ScreenId id) const { return world.screens().name(id); }
};

// Base of every game entity type: reaches the session it lives in.
class Obj : public Entity {
 public:
  App& app() const { return world().context<App>(); }
  Globals& g() const { return app().g; }

  // The view was fitted again during the screen and its top-left corner
  // moved by (dx, dy): by default an entity align_ui placed follows the
  // edges it was anchored to; others stay.
  virtual void onViewRefit(double dx, double dy) {
    x += static_cast<float>(aligned_x * dx);
    y += static_cast<float>(aligned_y * dy);
  }
  // How align_ui moved this entity with the view's corner: +1 with it
  // (anchored left or top), -1 against it (right or bottom), 0 not at all.
  int8_t aligned_x = 0, aligned_y = 0;
};

// Secret for the saved-map MAC: a build setting.
std::string_view storageSecret();

}  // namespace tt::game
