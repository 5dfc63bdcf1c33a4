// One headless game session: the platform, the game on it, and the frame
// clock. Tests and the scenario runner drive the game through this.
#pragma once

#include "game/app/app.h"
#include "platform/headless/headless_platform.h"

#include <memory>

namespace tt::app {

class Session {
 public:
  // Adds the desktop service stand-ins to the platform, builds the game.
  explicit Session(platform::RunConfig config);

  // Enters the start screen (before frame 0).
  void boot() { app_->boot(); }
  // Runs one frame: input edges cleared, `before` (script actions of this
  // frame) applied, then the world steps.
  template <class F>
  void step(F&& before) {
    platform_.beginFrame(next_frame_);
    before(platform_);
    app_->world.step();
    ++next_frame_;
  }
  void step() {
    step([](headless::HeadlessPlatform&) {});
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }

  uint64_t nextFrame() const { return next_frame_; }
  headless::HeadlessPlatform& platform() { return platform_; }
  game::App& app() { return *app_; }
  World& world() { return app_->world; }

 private:
  headless::HeadlessPlatform platform_;
  std::unique_ptr<game::App> app_;
  uint64_t next_frame_ = 0;
};

}  // namespace tt::app
