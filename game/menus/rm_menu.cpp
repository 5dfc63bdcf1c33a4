#include "game/menus/rm_menu.h"

#include "game/base/app.h"
#include "game/base/view.h"
#include "game/lang/lang_menu.h"
#include "game/menus/menu_buttons.h"
#include "game/menus/menu_events.h"

namespace tt::game {

namespace {
constexpr int kAgeGateAsked = 1;
constexpr int kAgeGateShown = 2;
}  // namespace

void menu_screen_created(App& app) {
  Globals& g = app.g;
  World& w = app.world;
  if (g.show_age_window == kAgeGateAsked) {
    // Shown at most once per run: the gate comes back here when it is done.
    g.show_age_window = kAgeGateShown;
    w.gotoScreen(app.ids.rm_age_input);
    return;
  }
  setup_view(app);
  w.create<btnParental>(kParentalSpot.x, kParentalSpot.y, 0);
  w.create<btn_game1>(kGame1Spot.x, kGame1Spot.y, 0);
  w.create<btn_game2>(kGame2Spot.x, kGame2Spot.y, 0);
  w.create<btn_game3>(kGame3Spot.x, kGame3Spot.y, 0);
  w.create<lang_menu>(kLangMenuCreateX, kLangMenuCreateY, 0);
  // Each music screen then waits for its own allowance before an advert.
  g.show_inter_in_music = false;
  report_menu_enter(app);
}

}  // namespace tt::game
