// A World on the headless platform with no game on it, for engine tests.
#pragma once

#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/temp_dir.h"

#include <memory>

namespace tt::testing {

struct BareWorld {
  TempDir dir{"tt-engine"};
  headless::HeadlessPlatform platform{config(dir)};
  World world{platform};

  static platform::RunConfig config(const TempDir& d) {
    platform::RunConfig c;
    c.data_dir = d.path();
    c.connection_ready_frame = -1;
    c.remote_config_frame = -1;
    c.assets_copied_frame = -1;
    return c;
  }
  // One frame at the platform's clock; `before` sets that frame's input.
  template <class F>
  void step(F&& before) {
    platform.beginFrame(world.frameNumber());
    before(platform);
    world.step();
  }
  void step() {
    step([](headless::HeadlessPlatform&) {});
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  ScreenId addScreen(std::string name, std::vector<Placement> placed = {},
                     std::function<void()> creation = {}, bool persistent = false) {
    ScreenDef def;
    def.name = std::move(name);
    def.placed = std::move(placed);
    def.creation = std::move(creation);
    def.persistent = persistent;
    return world.screens().add(std::move(def));
  }
};

}  // namespace tt::testing
