#include "game/lang/lang_menu.h"
#include "game/menus/menu_buttons.h"
#include "game/register.h"

namespace tt::game {

void registerMenuTypes(App& app) {
  TypeRegistry& types = app.world.types();
  types.add<btnParental, btn>("btnParental");
  types.add<btn_game1, btn>("btn_game1");
  types.add<btn_game2, btn>("btn_game2");
  types.add<btn_game3, btn>("btn_game3");
  types.add<lang_menu, btn>("lang_menu");
}

}  // namespace tt::game
