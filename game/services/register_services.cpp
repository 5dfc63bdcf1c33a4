/*
 * Adds the age input, mediation and metrics entity types to the world's type registry under their
 * text names, all of them marked persistent.
 */
#include "game/age/age_input_controller.h"
#include "game/register.h"
#include "game/services/mediation.h"
#include "game/services/metrica_controller.h"

namespace tt::game {

void registerServiceTypes(App& app) {
  TypeRegistry& types = app.world.types();
  types.add<age_input_controller, void>("age_input_controller", {.persistent = true});
  types.add<mediation, void>("mediation", {.persistent = true});
  types.add<metrica_controller, void>("metrica_controller", {.persistent = true});
}

}  // namespace tt::game
