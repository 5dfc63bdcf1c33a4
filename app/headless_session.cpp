#include "app/headless_session.h"

#include "platform/services/stand_ins.h"

namespace tt::app {

Session::Session(platform::RunConfig config) : platform_(std::move(config)) {
  for (auto& s : services::makeStandIns(platform_.files(), platform_.config().ads))
    platform_.addService(std::move(s));
  app_ = std::make_unique<game::App>(platform_);
  platform_.renderer().attachImages(&app_->world.images());
}

}  // namespace tt::app
