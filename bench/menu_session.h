// A headless Windows session settled on the main menu, its data folder in
// the temporary folder (emptied first), for benchmarks that time frames.
#pragma once

#include "app/headless_session.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace tt::bench {

inline std::unique_ptr<app::Session> menuSession(std::string_view folder) {
  platform::RunConfig config;
  config.data_dir = std::filesystem::temp_directory_path() / folder;
  std::filesystem::remove_all(config.data_dir);
  auto session = std::make_unique<app::Session>(config);
  session->boot();
  // Past the start sequence and the device's start-up notifications.
  while (session->world().screen() != session->app().ids.rm_menu && session->nextFrame() < 1000)
    session->step();
  session->steps(100);
  return session;
}

}  // namespace tt::bench
