/*
 * Runs a scripted session without a window and looks after its trace. runScenario refuses a run
 * that nothing would end, opens the trace, then steps a Session until a limit, a quit or a failed
 * write. TraceOutput picks the stream once in open and reports write errors in finish.
 */
#include "app/runner.h"

#include "app/frame_pacer.h"
#include "app/headless_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tt::app {

bool TraceOutput::open(const std::string& trace, std::ostream& out, std::ostream& err) {
  name = trace;
  if (trace == "-") {
    stream = &out;
  } else if (!trace.empty()) {
    // Opened without waiting first: a pipe nobody reads refuses the run at
    // once instead of blocking it. Held open while the stream opens, so a
    // pipe's reader never sees its writers gone in between.
    const int probe = ::open(trace.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (probe < 0) {
      err << "tinytunes: cannot open the trace file " << trace << ": "
          << (errno == ENXIO ? "a pipe with no reader" : std::strerror(errno)) << "\n";
      return false;
    }
    file.open(trace, std::ios::out | std::ios::trunc);
    ::close(probe);
    if (!file) {
      err << "tinytunes: cannot open the trace file " << trace << "\n";
      return false;
    }
    stream = &file;
  }
  return true;
}

// Flushing comes before the check because buffered text may only fail to be written at that point.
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
  // Declared before the session, so the stream the platform writes to is destroyed after it.
  TraceOutput trace;
  if (!trace.open(options.trace, out, err)) return 2;

  Session session(options.config);
  session.platform().trace().setStream(trace.stream);
  session.platform().trace().setDebug(options.trace_debug);
  session.setScript(&options.script);
  session.boot();
  FramePacer pacer = FramePacer::realTime();
  // Frames count from 0: a limit of 3 runs 0, 1 and 2, and a limit of 0 runs none.
  while (!options.frames || session.nextFrame() < *options.frames) {
    pacer.beforeFrame(session.platform().servicesInFlight());
    session.step();
    // Checked after the step, so the frame that quits is still run in full.
    if (session.ended() || trace.failed()) break;
  }
  return trace.finish(err) ? 0 : 2;
}

}  // namespace tt::app
