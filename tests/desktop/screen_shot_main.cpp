// A picture of any screen in the window, also of those no script can reach
// yet (the grown-up screens behind the parental gate, the age gate):
//   tinytunes_screen_shot --screen NAME --window WxH --data-dir DIR OUT.png
// Boots as a desktop build does, goes straight to the screen once the menu
// is up, lets it settle and writes the window's picture as a script's
// screenshot line does. For tools/screenshots.sh.
#include "app/desktop_session.h"
#include "platform/sdl/window.h"
#include "tests/desktop/desktop_fixture.h"

#include <SDL.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr int kSettleLimit = 600;
constexpr int kRestFrames = 45;  // past the cross-fade and the first animations

int usage() {
  std::cerr << "usage: tinytunes_screen_shot --screen NAME --window WxH --data-dir DIR OUT.png\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string screen, data_dir, out;
  int w = 1024, h = 575;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--screen" && has_value) {
      screen = argv[++i];
    } else if (a == "--data-dir" && has_value) {
      data_dir = argv[++i];
    } else if (a == "--window" && has_value) {
      if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 1 || h < 1) return usage();
    } else if (!a.starts_with("--") && out.empty()) {
      out = a;
    } else {
      return usage();
    }
  }
  if (screen.empty() || data_dir.empty() || out.empty()) return usage();

  tt::platform::RunOptions options = tt::sdl::pinnedOptions(data_dir);
  options.config.window_w = w;
  options.config.window_h = h;
  std::string error;
  tt::sdl::WindowOptions wo;
  wo.width = w;
  wo.height = h;
  wo.hidden = true;
  std::unique_ptr<tt::sdl::Window> window = tt::sdl::Window::open(wo, error);
  if (!window) {
    std::cerr << "tinytunes_screen_shot: no window: " << error << '\n';
    return 2;
  }
  int code = 0;
  {
    tt::app::DesktopSession session(options, *window, std::cerr, nullptr, false);
    session.boot();
    tt::World& world = session.world();
    const tt::ScreenId target = world.screens().find(screen);
    if (target == tt::kNone) {
      std::cerr << "tinytunes_screen_shot: no screen " << screen << '\n';
      code = 2;
    } else {
      const tt::ScreenId menu = session.app().ids.rm_menu;
      for (int i = 0; i < kSettleLimit && world.screen() != menu; ++i) session.step();
      world.gotoScreen(target);
      for (int i = 0; i < kSettleLimit && world.screen() != target; ++i) session.step();
      for (int i = 0; i < kRestFrames; ++i) session.step();
      // The session reads its script by reference: a line for the next frame.
      options.script.steps.push_back({session.nextFrame(), 0, tt::platform::ScreenshotAction{out}});
      session.step();
      if (world.screen() != target) {
        std::cerr << "tinytunes_screen_shot: " << screen << " did not stay\n";
        code = 1;
      }
    }
  }
  window.reset();
  SDL_Quit();
  return code;
}
