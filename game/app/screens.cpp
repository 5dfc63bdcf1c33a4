/*
 * Adds the screens to the world, keeps their ids in the app, and attaches the creation steps that
 * fit the view or build a screen's content. The start screen is filled in before it is added; the
 * others are added by name, and some get their step afterwards.
 */
#include "game/app/free_res.h"
#include "game/app/navigation.h"
#include "game/app/start.h"
#include "game/app/view.h"
#include "game/menus/rm_menu.h"
#include "game/register.h"

namespace tt::game {

namespace {
ScreenId addScreen(App& app, std::string name) {
  ScreenDef def;
  def.name = std::move(name);
  return app.world.screens().add(std::move(def));
}
}  // namespace

void registerScreens(App& app) {
  registerNavigationTypes(app);
  ScreenDef first;
  first.name = "rm_start";
  first.placed.push_back({app.world.types().idOf<start>(), 0, 0, 0});
  // The steps hold a reference to the app. It stays valid because the world that keeps them is a
  // member of that app, which cannot be copied.
  first.creation = [&app] { setup_start_view(app); };
  Ids& ids = app.ids;
  ids.rm_start = app.world.screens().add(std::move(first));
  ids.rm_menu = addScreen(app, "rm_menu");
  app.world.screens().getMutable(ids.rm_menu).creation = [&app] { menu_screen_created(app); };
  ids.rm_free_res = addScreen(app, "rm_free_res");
  ids.firstRoom = addScreen(app, "firstRoom");
  // The view is fitted to the window as these screens are made; the music
  // screens entered through rm_free_res keep the view it fitted.
  app.world.screens().getMutable(ids.rm_free_res).creation = [&app] {
    // Fitted first, so the screen's own step runs with the new view.
    setup_view(app);
    free_res_screen_created(app);
  };
  app.world.screens().getMutable(ids.firstRoom).creation = [&app] { setup_view(app); };
  ids.secondRoom = addScreen(app, "secondRoom");
  ids.thirdRoom = addScreen(app, "thirdRoom");
  ids.rm_parental = addScreen(app, "rm_parental");
  ids.rm_langSel = addScreen(app, "rm_langSel");
  ids.rm_age_input = addScreen(app, "rm_age_input");
}

}  // namespace tt::game
