// A picture of any screen in the window, also of those no script can reach
// yet (the grown-up screens behind the parental gate, the age gate):
//   tinytunes_screen_shot --screen NAME --window WxH --data-dir DIR [--then FILE]
//                         [--pack-source URL] OUT.png
// Boots as a desktop build does, goes straight to the screen once the menu
// is up, lets it settle and writes the window's picture as a script's
// screenshot line does. With --then, the lines of the script FILE follow
// first, their frames counted from the settled screen (its screenshot
// lines write pictures of their own), and OUT.png is taken after the last.
// --pack-source downloads packs from URL (a slow server shows a download
// under way) instead of the build's own folder.
// For tools/screenshots.sh.
#include "app/desktop_session.h"
#include "platform/sdl/window.h"
#include "tests/desktop/desktop_fixture.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr int kSettleLimit = 600;
constexpr int kRestFrames = 45;  // past the cross-fade and the first animations

int usage() {
  std::cerr << "usage: tinytunes_screen_shot --screen NAME --window WxH --data-dir DIR "
               "[--then FILE] [--pack-source URL] OUT.png\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string screen, data_dir, out, then, pack_source;
  int w = 1024, h = 575;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--screen" && has_value) {
      screen = argv[++i];
    } else if (a == "--then" && has_value) {
      then = argv[++i];
    } else if (a == "--pack-source" && has_value) {
      pack_source = argv[++i];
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
  tt::platform::Script after;
  if (!then.empty()) {
    std::ifstream file(then);
    std::stringstream text;
    text << file.rdbuf();
    tt::platform::ParsedScript parsed = tt::platform::parseScript(text.str());
    if (!file || parsed.error) {
      std::cerr << "tinytunes_screen_shot: script " << then << ": "
                << (parsed.error ? parsed.error->reason : "cannot be read") << '\n';
      return 2;
    }
    after = std::move(parsed.script);
  }

  tt::platform::RunOptions options = tt::sdl::pinnedOptions(data_dir);
  options.config.window_w = w;
  options.config.window_h = h;
  if (!pack_source.empty()) options.config.pack_source = pack_source;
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
      const uint64_t settled = session.nextFrame();
      uint64_t last = settled;
      for (tt::platform::ScriptStep step : after.steps) {
        step.frame += settled;
        last = step.frame + 1;
        options.script.steps.push_back(std::move(step));
      }
      // The script's frames keep the game's pace (60 a second), so a
      // download from a slow server gets as far as it would on screen.
      while (session.nextFrame() < last) {
        session.step();
        SDL_Delay(1000 / 60);
      }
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
