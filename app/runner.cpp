#include "app/runner.h"

#include "app/frame_pacer.h"
#include "app/headless_session.h"

namespace tt::app {

bool TraceOutput::open(const std::string& trace, std::ostream& out, std::ostream& err) {
  name = trace;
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

bool TraceOutput::finish(std::ostream& err) {
  if (!stream) return true;
  stream->flush();
  if (!failed()) return true;
  err << "tinytunes: cannot write the trace "
      << (name == "-" ? std::string("to standard output") : "file " + name) << "\n";
  return false;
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
  FramePacer pacer = FramePacer::realTime();
  while (!options.frames || session.nextFrame() < *options.frames) {
    pacer.beforeFrame(session.platform().servicesInFlight());
    session.step();
    if (session.ended() || trace.failed()) break;
  }
  return trace.finish(err) ? 0 : 2;
}

}  // namespace tt::app
