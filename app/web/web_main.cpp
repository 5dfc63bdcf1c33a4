// The game in a browser page: the web composition root.
//
// The page's pre-script (web_page.js) turns the address's query into the
// desktop program's options, mounts the data folder from IndexedDB and
// loads it before main() runs, so saved settings apply from the first
// frame. main() opens the canvas window and hands the frame to the
// browser's main loop at 30 frames per second: no loop of ours ever blocks.
// While the page is hidden no frame runs (tinytunes_page_shown); the first
// frame takes the page's loading screen away.
#include "app/command_line.h"
#include "app/desktop_session.h"
#include "platform/sdl/window.h"

#include <SDL.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tt::app {
namespace {

constexpr int kFramesPerSecond = 30;

// Everything one page's run holds; it lives until the page closes.
struct WebRun {
  platform::RunOptions options;
  TraceOutput trace;
  std::unique_ptr<sdl::Window> window;
  std::unique_ptr<DesktopSession> session;
  bool presented = false;
};

WebRun* run = nullptr;

void fatal(const std::string& text) {
  std::printf("tinytunes: error %s\n", text.c_str());
  std::fflush(stdout);
}

void frame() {
  DesktopSession& session = *run->session;
  session.pollEvents();
  if (session.ended() || run->trace.failed()) {
    emscripten_cancel_main_loop();
    session.finish();
    run->trace.finish(std::cerr);
    std::printf("tinytunes: ended\n");
    std::fflush(stdout);
    return;
  }
  if (session.inBackground()) return;  // a hidden page: no frame, no sound
  session.step();
  if (run->trace.stream) run->trace.stream->flush();  // each line reaches the console now
  if (!run->presented) {
    run->presented = true;
    session.platform().window().finish();
    EM_ASM(Module.tinytunesShown());  // the page's loading screen goes
    std::printf("tinytunes: first frame %.1f\n", emscripten_get_now());
    std::fflush(stdout);
  }
}

// The page's options (each one argument, --name or --name=value) that the
// program's parser takes; one refused for its range (a date that does not
// exist, seconds past the limit) is left out with one console line, so a
// bad link still starts the game. The page itself refuses any value not of
// its option's kind before this.
std::vector<std::string> acceptedOptions(const std::vector<std::string>& args) {
  std::vector<std::string> kept;
  for (const std::string& arg : args) {
    kept.push_back(arg);
    std::ostringstream why;
    if (parseCommandLine(kept, why, why).options) continue;
    kept.pop_back();
    std::string reason = why.str();
    reason = reason.substr(0, reason.find('\n'));
    std::printf("tinytunes: page option refused: %s (%s)\n", arg.c_str(), reason.c_str());
  }
  std::fflush(stdout);
  return kept;
}

}  // namespace

// The page's back navigation, as the back key: the key's press and release
// join the input of the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void tinytunes_back_key() {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&event);
  }
}

// The page hidden (0) or shown again (1): the system's background and
// foreground events, handled at once.
extern "C" EMSCRIPTEN_KEEPALIVE void tinytunes_page_shown(int shown) {
  if (!run || !run->session) return;
  SDL_Event event{};
  event.type = shown ? SDL_APP_DIDENTERFOREGROUND : SDL_APP_WILLENTERBACKGROUND;
  run->session->handle(event);
}

int webMain(const std::vector<std::string>& args) {
  // Emscripten's process starts with the umask 0777: files made with the
  // modes their makers ask for (the pack installer's 0644) would be unreadable.
  ::umask(022);
  std::ostringstream usage;
  CommandLine line = parseCommandLine(args, usage, usage);
  if (!line.options) line = parseCommandLine(acceptedOptions(args), usage, usage);
  if (!line.options) {
    fatal("bad page options: " + usage.str());
    return 2;
  }
  run = new WebRun{};
  run->options = std::move(*line.options);
  // A page has no advertising network: its ads service never fills, so the
  // game takes its no-advert paths (no banner, straight on past every
  // interstitial), whatever the address asks. The test adverts are the
  // desktop's and the scripted runs' tools.
  run->options.config.ads.banner_fill = {services::AdsFill::Mode::kNever};
  run->options.config.ads.interstitial_fill = {services::AdsFill::Mode::kNever};
  if (!run->trace.open(run->options.trace, std::cout, std::cerr)) {
    fatal("no trace");
    return 2;
  }
  std::string error;
  sdl::WindowOptions window_options;
  window_options.width = run->options.config.window_w;
  window_options.height = run->options.config.window_h;
  run->window = sdl::Window::open(window_options, error);
  if (!run->window) {
    fatal("no window (" + error + ")");
    return 2;
  }
  run->session = std::make_unique<DesktopSession>(run->options, *run->window, std::cerr);
  run->session->platform().trace().setStream(run->trace.stream);
  run->session->platform().trace().setDebug(run->options.trace_debug);
  run->session->platform().setSaveListener(
      [](std::string_view) { EM_ASM(Module.tinytunesSyncData()); });
  run->session->boot();
  // Which pictures the screen got (the page fetches 2x only where needed).
  std::printf("tinytunes: pictures at %dx\n", run->session->platform().pictureScale());
  std::fflush(stdout);
  // Returns at once; the browser calls frame() from now on.
  emscripten_set_main_loop(frame, kFramesPerSecond, 0);
  return 0;
}

}  // namespace tt::app

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return tt::app::webMain(args);
}
