#include "game/menus/parental_gate.h"

#include "engine/type_registry.h"
#include "game/app/app.h"

#include <string>

namespace tt::game {

// Until the gate exists no answer can be given: the request is only logged.
void open_parental_gate(App& app, Entity& caller, int handler) {
  app.platform().debugLine("open_parental_gate: " + caller.typeInfo().name + " " +
                           std::to_string(handler));
}

}  // namespace tt::game
