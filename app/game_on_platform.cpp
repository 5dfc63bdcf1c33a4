#include "app/game_on_platform.h"

#include "game/app/state_dump.h"
#include "platform/services/stand_ins.h"

namespace tt::app {

std::unique_ptr<game::App> buildGame(platform::CorePlatform& platform) {
  // Windows builds show the badge with its built-in defaults: no promotion
  // service there, so it never reports ready either.
  services::PromoSettings promo = platform.config().promo;
  if (platform.system() == SystemKind::kWindows) promo.ready_frames = -1;
  for (auto& s : services::makeStandIns(platform.files(), platform.config().ads, promo))
    platform.addService(std::move(s));
  auto app = std::make_unique<game::App>(platform);
  platform.renderer().attachImages(&app->world.images());
  return app;
}

platform::FrameDriver::StateDump stateDumpOf(const game::App& app) {
  return [&app] { return game::dumpState(app); };
}

}  // namespace tt::app
