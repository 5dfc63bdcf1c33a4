// The game on the headless platform drawn by the GL renderer on the test
// context, stepped by hand: for the suites that look at the real game's
// frames.
#pragma once

#include "bench/render/gl_over_headless.h"
#include "game/base/app.h"
#include "platform/services/stand_ins.h"
#include "tests/support/temp_dir.h"

#include <memory>
#include <string_view>

namespace tt::testing {

struct GlGame {
  static constexpr int kSettleLimit = 600;

  explicit GlGame(std::string_view tag, gl::GlOptions options = {}) : dir(tag) {
    platform::RunConfig config;
    config.system = SystemKind::kWindows;
    config.data_dir = dir.path();
    inner = std::make_unique<headless::HeadlessPlatform>(config);
    for (auto& s : services::makeStandIns(inner->files())) inner->addService(std::move(s));
    platform = std::make_unique<bench::GlOverHeadless>(*inner, options);
    app = std::make_unique<game::App>(*platform);
    platform->gl().attachImages(&app->world.images());
    platform->gl().packImages();
    app->boot();
  }
  ~GlGame() {
    app.reset();
    platform.reset();
  }

  gl::GlRenderer& gl() { return platform->gl(); }
  void step() {
    inner->beginFrame(frame++);
    app->world.step();
  }
  // On `screen` with no navigation left running.
  bool settle(ScreenId screen) {
    World& w = app->world;
    const TypeId carrier = w.types().find("free_res");
    const TypeId slide = w.types().find("swap_room");
    for (int i = 0; i < kSettleLimit; ++i) {
      if (w.screen() == screen && w.pendingScreen() == kNone && w.count(carrier) == 0 &&
          w.count(slide) == 0)
        return true;
      step();
    }
    return false;
  }

  TempDir dir;
  std::unique_ptr<headless::HeadlessPlatform> inner;
  std::unique_ptr<bench::GlOverHeadless> platform;
  std::unique_ptr<game::App> app;
  uint64_t frame = 0;
};

}  // namespace tt::testing
