#include "app/game_on_platform.h"

#include "game/base/state_dump.h"
#include "platform/services/melody_keeper.h"
#include "platform/services/pack_service.h"
#include "platform/services/stand_ins.h"

namespace tt::app {

namespace {

// Packs land in the data folder's sound/<code>/; the client's debug lines
// go to the platform's debug output.
std::unique_ptr<services::Service> packClient(platform::CorePlatform& platform) {
  const platform::RunConfig& c = platform.config();
  packs::ClientSettings settings = packs::defaultSettings(c.data_dir);
  settings.source = packSource(c);
  settings.log = [&platform](std::string_view line) { platform.debugLine(line); };
  settings.installed = [&platform](std::string_view path) { platform.dataChanged(path); };
  return std::make_unique<services::PackService>(std::move(settings));
}

std::unique_ptr<services::MelodyShelf> shelfFor(platform::CorePlatform& platform,
                                                Keepsakes keepsakes) {
  if (keepsakes == Keepsakes::kDataFolder) return services::dataFolderShelf(platform.files());
#ifdef __EMSCRIPTEN__
  return services::browserShelf();
#else
  return services::folderShelf(services::musicFolder());
#endif
}

}  // namespace

std::unique_ptr<game::App> buildGame(platform::CorePlatform& platform, Packs packs,
                                     Keepsakes keepsakes) {
  // Windows builds show the badge with its built-in defaults: no promotion
  // service there, so it never reports ready either.
  services::PromoSettings promo = platform.config().promo;
  if (platform.system() == SystemKind::kWindows) promo.ready_frames = -1;
  for (auto& s : services::makeStandIns(platform.files(), platform.config().ads,
                                        platform.config().update, promo))
    platform.addService(std::move(s));
  // The latest service of a name takes its calls.
  if (packs == Packs::kClient || !platform.config().pack_source.empty())
    platform.addService(packClient(platform));
  platform.addService(std::make_unique<services::MelodyKeeper>(
      shelfFor(platform, keepsakes),
      [&platform](std::string_view path) { return platform.readAsset(path); }));
  auto app = std::make_unique<game::App>(platform);
  platform.renderer().attachImages(&app->world.images());
  return app;
}

std::string packSource(const platform::RunConfig& config) {
  return config.pack_source.empty() ? packs::defaultSettings({}).source : config.pack_source;
}

platform::FrameDriver::StateDump stateDumpOf(const game::App& app) {
  return [&app] { return game::dumpState(app); };
}

}  // namespace tt::app
