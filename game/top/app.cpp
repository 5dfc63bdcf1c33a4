#include "game/base/app.h"

#include "game/register.h"

namespace tt::game {

std::string_view storageSecret() {
  return TINYTUNES_STORAGE_KEY;
}

App::App(Platform& platform) : world(platform), storage(platform.files(), storageSecret()) {
  world.setContext(this);
  registerAppTypes(*this);
  registerUiTypes(*this);
  registerMenuTypes(*this);
  registerMusicTypes(*this);
  registerServiceTypes(*this);
  registerAgeTypes(*this);
  registerPromoTypes(*this);
  registerScreens(*this);
}

void App::boot() {
  world.start(ids.rm_start);
}

}  // namespace tt::game
