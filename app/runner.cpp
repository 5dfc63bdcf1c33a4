#include "app/runner.h"

#include "app/headless_session.h"

namespace tt::app {

bool TraceOutput::open(const std::string& trace, std::ostream& out, std::ostream& err) {
  if (trace == "-") {
    stream = &out;
  } else if (!trace.empty()) {
    file.open(trace, std::ios::out | std::ios::trunc);
    if (!file) {
      err << "tinytunes: cannot open the trace file " << trace << "\n";
      return false;
    }
    stream = &file;
  }
  return true;
}

int runScenario(const platform::RunOptions& options, std::ostream& out, std::ostream& err) {
  if (!options.frames && !options.script.endsWithQuit()) {
    err << "tinytunes: nothing ends the run: give a number of frames or a script that quits\n";
    return 2;
  }
  TraceOutput trace;
  if (!trace.open(options.trace, out, err)) return 2;

  Session session(options.config);
  session.platform().trace().setStream(trace.stream);
  session.platform().trace().setDebug(options.trace_debug);
  session.setScript(&options.script);
  session.boot();
  while (!options.frames || session.nextFrame() < *options.frames) {
    session.step();
    if (session.ended()) break;
  }
  if (trace.stream) trace.stream->flush();
  return 0;
}

}  // namespace tt::app
