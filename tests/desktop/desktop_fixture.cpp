#include "tests/desktop/desktop_fixture.h"

namespace tt::sdl {

platform::RunOptions pinnedOptions(const std::filesystem::path& data_dir) {
  platform::RunOptions o;
  o.headless = false;
  o.config.data_dir = data_dir;
  o.config.device_lang = "en";
  o.config.seed = 1;
  o.config.start_time = DateTime::fromCivil(2026, 1, 1, 12, 0, 0);
  return o;
}

void DesktopTest::SetUp() {
  options_ = pinnedOptions(data_.path());
}

void DesktopTest::TearDown() {
  session_.reset();
  window_.reset();
  SDL_Quit();
}

void DesktopTest::open(int w, int h, Recorder* recorder) {
  options_.config.window_w = w;
  options_.config.window_h = h;
  std::string error;
  WindowOptions wo;
  wo.width = w;
  wo.height = h;
  wo.hidden = true;
  window_ = Window::open(wo, error);
  if (!window_) GTEST_SKIP() << "no display: " << error;
  session_ = std::make_unique<app::DesktopSession>(options_, *window_, err_, recorder, false);
  session_->platform().trace().setKeep(true);
  session_->boot();
  // Whatever the window system queued at the start is not the test's input.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

SDL_Event fingerEvent(uint32_t type, SDL_FingerID finger, float x, float y, SDL_TouchID touch) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1;
  return e;
}

SDL_Event mouseButton(uint32_t type, int x, int y, uint32_t which) {
  SDL_Event e{};
  e.type = type;
  e.button.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, bool left_held, uint32_t which) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.state = left_held ? SDL_BUTTON_LMASK : 0;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

}  // namespace tt::sdl
