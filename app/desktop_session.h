// One game session in the window: the platform, the game, the outer frame,
// the script and the recording. The loop (run_window.h) paces it; tests
// step it by hand.
#pragma once

#include "game/base/app.h"
#include "platform/common/frame_driver.h"
#include "platform/common/run_options.h"
#include "platform/sdl/input_mapper.h"
#include "platform/sdl/recorder.h"
#include "platform/sdl/sdl_platform.h"

#include <memory>
#include <ostream>
#include <vector>

namespace tt::app {

class DesktopSession {
 public:
  // `recorder` may be null; it must outlive the session. Without `sound`
  // the session is silent and its sounds run on the frame clock.
  DesktopSession(const platform::RunOptions& options, sdl::Window& window, std::ostream& err,
                 sdl::Recorder* recorder = nullptr, bool sound = true);

  void boot();
  // Drains SDL's event queue: input waits for the next frame, controls
  // (quit, full screen, background) act at once.
  void pollEvents();
  void handle(const SDL_Event& event);
  // One frame: the input gathered since the last one, then the script's
  // lines for it, the world's step, screenshots, and the picture presented.
  void step();
  // Quit by the window, the script, the game, or the frames all run.
  bool ended() const;
  bool inBackground() const { return background_; }
  // Ends the recording at the last frame run.
  void finish();

  uint64_t nextFrame() const { return driver_.nextFrame(); }
  sdl::SdlPlatform& platform() { return platform_; }
  game::App& app() { return *app_; }
  World& world() { return app_->world; }

 private:
  void localeChanged();
  sdl::Geometry geometry();

  const platform::RunOptions& options_;
  sdl::Recorder* recorder_;
  sdl::SdlPlatform platform_;
  std::unique_ptr<game::App> app_;
  platform::FrameDriver driver_;
  sdl::InputMapper mapper_;
  std::vector<platform::ScriptAction> gathered_;  // input since the last frame
  bool quit_ = false;
  bool background_ = false;
};

}  // namespace tt::app
