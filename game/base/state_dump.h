// A snapshot of the game for traces and bug reports: the current screen,
// the plain-valued globals and every live entity.
//
// The shape is a stable interface (README, "Scenario runs"): members keep
// the order they are written in, positions and boxes are layout units,
// screens are names (null for none).
#pragma once

#include "game/base/app.h"

#include <nlohmann/json_fwd.hpp>

namespace tt::game {

nlohmann::ordered_json dumpState(const App& app);

}  // namespace tt::game
