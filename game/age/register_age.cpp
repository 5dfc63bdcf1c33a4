/*
 * Registers five entity types, each under its own class name and paired with mtObj, in the type
 * registry of the app's world.
 */
#include "game/age/age_input.h"
#include "game/register.h"

namespace tt::game {

void registerAgeTypes(App& app) {
  TypeRegistry& types = app.world.types();
  types.add<age_input_window, mtObj>("age_input_window");
  types.add<age_input_list, mtObj>("age_input_list");
  types.add<age_input_btn, mtObj>("age_input_btn");
  types.add<age_input_confirm, mtObj>("age_input_confirm");
  types.add<age_input_link, mtObj>("age_input_link");
}

}  // namespace tt::game
