/*
 * Builds a headless session in member order: the game needs the platform, the driver needs both.
 */
#include "app/headless_session.h"

#include "app/game_on_platform.h"

namespace tt::app {

Session::Session(platform::RunConfig config)
    : platform_(std::move(config)),
      app_(buildGame(platform_, Packs::kStandIn, Keepsakes::kDataFolder)),
      driver_(platform_, app_->world, stateDumpOf(*app_)) {}

}  // namespace tt::app
