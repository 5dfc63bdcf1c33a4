#include "game/base/app.h"

#include "game/base/view.h"
#include "game/register.h"
#include "game/top/start.h"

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
  // A window that changes size during a screen (a phone turned, a browser
  // page or desktop window resized) is fitted again before the frame runs.
  world.on_frame_start = [this] {
    if (!window_changed_since_fit(*this)) return;
    if (screen() == ids.rm_start)
      setup_start_view(*this);
    else
      refit_view(*this);
  };
}

void App::boot() {
  world.start(ids.rm_start);
}

}  // namespace tt::game
