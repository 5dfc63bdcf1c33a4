#include "app/run_window.h"

#include "app/command_line.h"
#include "app/desktop_session.h"
#include "app/replay_command.h"
#include "platform/sdl/window.h"

#include <SDL.h>

#include <memory>

namespace tt::app {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(1'000'000 / 30);
constexpr int kMaxCatchUp = 4;  // frames run back to back after a stall
constexpr int kBackgroundWaitMs = 100;

// SDL's state for one run, stopped last, once everything on it is gone,
// bar the sound subsystem: holdSound() keeps it to the process's end.
// Stopping it joins SDL's device watch (ALSA's wakes every 100 ms, then
// lists the devices once more): up to a tenth of a second at every exit, to
// free what the process's end frees anyway. The device itself still closes
// with the game's sound, before the mixer goes.
struct SdlRun {
  void holdSound() { SDL_InitSubSystem(SDL_INIT_AUDIO); }
  ~SdlRun() { SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO); }
};

// Waits for an event until `until`, handing it over; never spins: SDL
// sleeps while it waits.
void waitUntil(DesktopSession& session, Clock::time_point until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
  if (left.count() <= 0) return;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(left.count()))) session.handle(event);
}

void reportFirstFrame(sdl::Window& window, std::ostream& out, Clock::time_point started) {
  window.finish();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  out << "first frame after " << ms << " ms\n";
  out.flush();
}

}  // namespace

void runLoop(DesktopSession& session, const platform::RunOptions& options, const TraceOutput& trace,
             std::ostream& out, Clock::time_point started) {
  Clock::time_point due = Clock::now();
  while (true) {
    session.pollEvents();
    if (session.ended() || trace.failed()) return;
    if (session.inBackground()) {
      // Nothing is drawn in the background; the clock restarts on return.
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, kBackgroundWaitMs)) session.handle(event);
      due = Clock::now();
      continue;
    }
    const Clock::time_point now = Clock::now();
    if (now < due) {
      waitUntil(session, due);
      continue;
    }
    // Behind by more than a few frames (a stall, a debugger): drop the rest.
    if (now - due > kFrame * kMaxCatchUp) due = now - kFrame * kMaxCatchUp;
    session.step();
    due += kFrame;
    if (options.exit_after_first_frame) {
      reportFirstFrame(session.platform().window(), out, started);
      return;
    }
  }
}

int runWindow(const platform::RunOptions& options, std::ostream& out, std::ostream& err,
              Clock::time_point started) {
  TraceOutput trace;
  if (!trace.open(options.trace, out, err)) return 2;
  sdl::Recorder recorder;
  if (!options.record.empty() && !recorder.open(options.record)) {
    err << "tinytunes: cannot create the recording " << options.record << "\n";
    return 2;
  }

  SdlRun sdl;
  std::string error;
  sdl::WindowOptions window_options;
  window_options.width = options.config.window_w;
  window_options.height = options.config.window_h;
  const std::unique_ptr<sdl::Window> window = sdl::Window::open(window_options, error);
  if (!window) {
    err << "tinytunes: cannot open the game window (" << error
        << ").\nRun it with --headless (with --frames N or a script), or give it a virtual "
           "display: xvfb-run -a tinytunes ...\n";
    return kNoDisplay;
  }
  sdl.holdSound();
  {
    DesktopSession session(options, *window, err, recorder.isOpen() ? &recorder : nullptr);
    session.platform().trace().setStream(trace.stream);
    session.platform().trace().setDebug(options.trace_debug);
    session.boot();
    runLoop(session, options, trace, out, started);
    session.finish();
  }
  const bool traced = trace.finish(err);
  if (!options.record.empty())
    err << "tinytunes: recorded to " << options.record
        << "; to replay it, in a copy of the data folder as it was at the start:\n  "
        << replayCommand(options) << "\n";
  return traced ? 0 : 2;
}

int runProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               Clock::time_point started) {
  return app::runCommandLine(
      args, out, err, [started](const platform::RunOptions& o, std::ostream& so, std::ostream& se) {
        return runWindow(o, so, se, started);
      });
}

}  // namespace tt::app
