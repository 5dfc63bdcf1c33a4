/*
 * Plays a script against a headless session, one frame at a time, and returns 0, or 2 when the
 * options cannot be run. Each pass hands the session a callback that applies the actions due on
 * that frame. Screenshots and quits are only noted there and acted on once the step returns, so
 * the last frame is still stepped in full.
 */
#include "platform/headless/runner.h"

#include "game/app/state_dump.h"
#include "platform/headless/session.h"

#include <fstream>
#include <type_traits>
#include <vector>

namespace tt::headless {
namespace {

struct Applier {
  Session& session;
  bool& quit;
  std::vector<ScreenshotAction>& shots;  // taken after the frame is drawn

  void operator()(const TouchAction& t) const {
    HeadlessPlatform& p = session.platform();
    // A touch lacking either coordinate counts as a release, whatever its down flag says.
    if (t.x && t.y)
      p.touch(t.pointer, *t.x, *t.y, t.down);
    else
      p.release(t.pointer);
  }
  void operator()(const KeyAction& k) const { session.platform().key(k.key); }
  void operator()(const NotifyAction& n) const { session.platform().notify(n.notification); }
  void operator()(const SetAction& s) const {
    if (s.online) session.platform().setOnline(*s.online);
    if (s.device_lang) session.platform().setDeviceLang(*s.device_lang);
  }
  void operator()(const DumpAction&) const {
    HeadlessPlatform& p = session.platform();
    p.trace().write(p.frame(), "state", game::dumpState(session.app()));
  }
  void operator()(const QuitAction&) const { quit = true; }
  void operator()(const ScreenshotAction& s) const { shots.push_back(s); }
};

}  // namespace

void traceScreenshot(Trace& trace, uint64_t frame, const ScreenshotAction& shot) {
  trace.write(frame, "screenshot", shot.file);
}

int runScenario(const RunOptions& options, std::ostream& out, std::ostream& err) {
  // Checked before the trace file is opened, so a refused run does not truncate an existing trace.
  if (!options.frames && !options.script.endsWithQuit()) {
    err << "tinytunes: nothing ends the run: give a number of frames or a script that quits\n";
    return 2;
  }
  // Declared before the session so that it is destroyed after it.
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
  // Set before boot so that what boot traces reaches the stream too.
  session.platform().trace().setStream(trace);
  session.platform().trace().setDebug(options.trace_debug);
  session.boot();

  const std::vector<ScriptStep>& steps = options.script.steps;
  size_t next = 0;
  bool quit = false;
  std::vector<ScreenshotAction> shots;
  for (uint64_t f = 0; !options.frames || f < *options.frames; ++f) {
    session.step([&](HeadlessPlatform&) {
      const Applier apply{session, quit, shots};
      // Steps must be in ascending frame order: with frames 0, 0, 2, frame 0 applies two, frame 1
      // none and frame 2 the last.
      for (; next < steps.size() && steps[next].frame == f; ++next)
        std::visit(apply, steps[next].action);
    });
    for (const ScreenshotAction& shot : shots) traceScreenshot(session.platform().trace(), f, shot);
    shots.clear();
    if (quit || session.world().quitRequested()) break;
  }
  if (trace) trace->flush();
  return 0;
}

}  // namespace tt::headless
