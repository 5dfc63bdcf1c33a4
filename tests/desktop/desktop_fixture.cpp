/*
 * Runs a game session in a hidden SDL window one frame at a time and builds the input events fed
 * to it. SetUp pins the options, and open() must then create the window before the session, which
 * is given a reference to it. Frames advance only when a test calls frame(), directly or through
 * frameWithScreenshot(), which gets its picture through a script line and a PNG file.
 */
#include "tests/desktop/desktop_fixture.h"

#include <SDL_image.h>

#include <cstring>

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

// The session goes first because it uses the window, and SDL shuts down only once both are gone.
void DesktopTest::TearDown() {
  session_.reset();
  window_.reset();
  SDL_Quit();
}

void DesktopTest::open(int w, int h, Recorder* recorder) {
  // A test that opens again at another size ends the last session first:
  // the session holds the window.
  session_.reset();
  window_.reset();
  options_.config.window_w = w;
  options_.config.window_h = h;
  std::string error;
  WindowOptions wo;
  wo.width = w;
  wo.height = h;
  wo.hidden = true;
  window_ = Window::open(wo, error);
  // GTEST_SKIP returns from this function only, with session_ still null, so a caller has to check
  // IsSkipped() before stepping frames.
  if (!window_) GTEST_SKIP() << "no display: " << error;
  session_ = std::make_unique<app::DesktopSession>(options_, *window_, err_, recorder, false);
  session_->platform().trace().setKeep(true);
  session_->boot();
  // Whatever the window system queued at the start is not the test's input.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

PixelBuffer DesktopTest::frameWithScreenshot() {
  const uint64_t at = session_->nextFrame();
  const std::string file = (shots_.path() / ("frame" + std::to_string(at) + ".png")).string();
  // The session reads its script by reference and has applied every line
  // before this frame, so a line added for this frame is the next one.
  options_.script.steps.push_back({at, 0, platform::ScreenshotAction{file}});
  frame();
  PixelBuffer out;
  // A missing or unreadable picture gives an empty buffer with width 0, which callers can test
  // for.
  SDL_Surface* png = IMG_Load(file.c_str());
  if (!png) return out;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(png);
  if (!rgba) return out;
  out.width = rgba->w;
  out.height = rgba->h;
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  out.rgba.resize(row * static_cast<size_t>(rgba->h));
  // Copied row by row because a surface's pitch may exceed width * 4, while the buffer is tightly
  // packed.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * row],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                row);
  SDL_FreeSurface(rgba);
  std::filesystem::remove(file);
  return out;
}

// Offset into the view, scaled to the port: with v.x = 100, v.w = 500, port_x = 0 and port_w =
// 1000, lx = 150 gives 100.
SDL_FPoint DesktopTest::windowPoint(float lx, float ly) const {
  const ViewPort& v = session_->world().view;
  return {v.port_x + (lx - v.x) * v.port_w / v.w, v.port_y + (ly - v.y) * v.port_h / v.h};
}

// SDL finger coordinates are fractions of the window, 0 to 1, unlike the pixels of the mouse
// events below.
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
  // For motion, state is a mask of held buttons, not SDL_PRESSED or SDL_RELEASED.
  e.motion.state = left_held ? SDL_BUTTON_LMASK : 0;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

}  // namespace tt::sdl
