#include "app/runner.h"

#include "app/headless_session.h"
#include "game/app/state_dump.h"

#include <fstream>
#include <type_traits>
#include <vector>

namespace tt::app {
namespace {

struct Applier {
  Session& session;
  bool& quit;
  std::vector<platform::ScreenshotAction>& shots;  // taken after the frame is drawn

  void operator()(const platform::TouchAction& t) const {
    headless::HeadlessPlatform& p = session.platform();
    if (t.x && t.y)
      p.touch(t.pointer, *t.x, *t.y, t.down);
    else
      p.release(t.pointer);
  }
  void operator()(const platform::KeyAction& k) const { session.platform().key(k.key); }
  void operator()(const platform::NotifyAction& n) const {
    session.platform().notify(n.notification);
  }
  void operator()(const platform::SetAction& s) const {
    if (s.online) session.platform().setOnline(*s.online);
    if (s.device_lang) session.platform().setDeviceLang(*s.device_lang);
  }
  void operator()(const platform::DumpAction&) const {
    headless::HeadlessPlatform& p = session.platform();
    p.trace().write(p.frame(), "state", game::dumpState(session.app()));
  }
  void operator()(const platform::QuitAction&) const { quit = true; }
  void operator()(const platform::ScreenshotAction& s) const { shots.push_back(s); }
};

}  // namespace

void traceScreenshot(platform::Trace& trace, uint64_t frame,
                     const platform::ScreenshotAction& shot) {
  trace.write(frame, "screenshot", shot.file);
}

int runScenario(const platform::RunOptions& options, std::ostream& out, std::ostream& err) {
  if (!options.frames && !options.script.endsWithQuit()) {
    err << "tinytunes: nothing ends the run: give a number of frames or a script that quits\n";
    return 2;
  }
  std::ofstream file;
  std::ostream* trace = nullptr;
  if (options.trace == "-") {
    trace = &out;
  } else if (!options.trace.empty()) {
    file.open(options.trace, std::ios::out | std::ios::trunc);
    if (!file) {
      err << "tinytunes: cannot open the trace file " << options.trace << "\n";
      return 2;
    }
    trace = &file;
  }

  Session session(options.config);
  session.platform().trace().setStream(trace);
  session.platform().trace().setDebug(options.trace_debug);
  session.boot();

  const std::vector<platform::ScriptStep>& steps = options.script.steps;
  size_t next = 0;
  bool quit = false;
  std::vector<platform::ScreenshotAction> shots;
  for (uint64_t f = 0; !options.frames || f < *options.frames; ++f) {
    session.step([&](headless::HeadlessPlatform&) {
      const Applier apply{session, quit, shots};
      for (; next < steps.size() && steps[next].frame == f; ++next)
        std::visit(apply, steps[next].action);
    });
    for (const platform::ScreenshotAction& shot : shots)
      traceScreenshot(session.platform().trace(), f, shot);
    shots.clear();
    if (quit || session.world().quitRequested()) break;
  }
  if (trace) trace->flush();
  return 0;
}

}  // namespace tt::app
