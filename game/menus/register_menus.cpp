/*
 * Enters the menu buttons, the language screen's types, the parental gate and the parent corner's
 * controls in the world's type registry, each as a C++ class with its parent and a name.
 * open_parental_gate counts open gates by the type id of captcha, which is how a second gate is
 * refused.
 */
#include "game/lang/fsnd.h"
#include "game/lang/lang_control.h"
#include "game/lang/lang_menu.h"
#include "game/menus/keep_melody.h"
#include "game/menus/menu_buttons.h"
#include "game/menus/parent_corner.h"
#include "game/menus/parental_gate.h"
#include "game/register.h"

namespace tt::game {

void registerMenuTypes(App& app) {
  TypeRegistry& types = app.world.types();
  types.add<btnParental, btn>("btnParental");
  types.add<btn_game1, btn>("btn_game1");
  types.add<btn_game2, btn>("btn_game2");
  types.add<btn_game3, btn>("btn_game3");
  types.add<lang_menu, btn>("lang_menu");
  // the language screen and the voice player
  types.add<lang_control, void>("lang_control");
  types.add<btn_lang, btn>("btn_lang");
  types.add<btn_loc_back, btn>("btn_loc_back");
  types.add<fsnd, void>("fsnd");
  // the parental gate and the parent corner
  types.add<captcha, mtObj>("captcha");
  // A type apart from captcha, since closing a gate destroys its answers by type, in a pass of
  // their own.
  types.add<gate_answer_btn, btn>("gate_answer_btn");
  types.add<btnSound, btn>("btnSound");
  types.add<btnMusic, btn>("btnMusic");
  types.add<rate_it, btn>("rate_it");
  types.add<btnOther, btn>("btnOther");
  types.add<corner_link, btn>("corner_link");
  types.add<btnKeepMelody, btn>("btnKeepMelody");
  types.add<btnBackParental, btn>("btnBackParental");
}

}  // namespace tt::game
