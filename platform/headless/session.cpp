#include "platform/headless/session.h"

#include "platform/services/stand_ins.h"

namespace tt::headless {

Session::Session(HeadlessConfig config) : platform_(std::move(config)) {
  for (auto& s : services::makeStandIns()) platform_.addService(std::move(s));
  app_ = std::make_unique<game::App>(platform_);
  platform_.renderer().attachImages(&app_->world.images());
}

}  // namespace tt::headless
