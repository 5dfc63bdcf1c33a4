// One headless game session: the platform, the game on it, and the outer
// frame. Tests and the scenario runner drive the game through this.
#pragma once

#include "game/base/app.h"
#include "platform/common/frame_driver.h"
#include "platform/headless/headless_platform.h"

#include <memory>

namespace tt::app {

class Session {
 public:
  // Adds the desktop service stand-ins to the platform, builds the game.
  explicit Session(platform::RunConfig config);

  // Enters the start screen (before frame 0).
  void boot() { app_->boot(); }
  // Lines applied at their frames; the script must outlive the session.
  void setScript(const platform::Script* script) { driver_.setScript(script); }
  // Runs one frame: input edges cleared, `before` (this frame's input)
  // applied, then the script's lines for the frame, then the world steps.
  template <class F>
  void step(F&& before) {
    driver_.step([&] { before(platform_); });
  }
  void step() { driver_.step(); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }

  uint64_t nextFrame() const { return driver_.nextFrame(); }
  // A script's quit was applied, or the game quit.
  bool ended() const { return driver_.quitApplied() || app_->world.quitRequested(); }
  headless::HeadlessPlatform& platform() { return platform_; }
  game::App& app() { return *app_; }
  World& world() { return app_->world; }

 private:
  headless::HeadlessPlatform platform_;
  std::unique_ptr<game::App> app_;
  platform::FrameDriver driver_;
};

}  // namespace tt::app
