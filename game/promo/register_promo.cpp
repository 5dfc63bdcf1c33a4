/*
 * Adds a persistent scheduler with no parent type and a badge derived from mtObj.
 */
#include "game/promo/ipromo.h"
#include "game/register.h"

namespace tt::game {

void registerPromoTypes(App& app) {
  TypeRegistry& types = app.world.types();
  types.add<ipromo_control, void>("ipromo_control", {.persistent = true});
  types.add<ipromo, mtObj>("ipromo");
}

}  // namespace tt::game
