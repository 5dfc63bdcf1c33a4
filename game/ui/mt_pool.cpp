#include "game/ui/mt_pool.h"

#include "game/register.h"

namespace tt::game {

void registerUiTypes(App& app) {
  app.world.types().add<mtPool, void>("mtPool", {.persistent = true});
}

}  // namespace tt::game
