// The scenario runner: one headless session driven by a script, observed
// through the trace.
//
// Frames are numbered from 0. Before frame f's handlers run, the script's
// steps for f are applied in their order (input, notifications, device
// changes, state dumps); then the frame runs. The run ends after the last
// frame of `frames`, after a frame with a quit step, or after a frame in
// which the game quits, whichever comes first. Frames run as fast as they
// can, but at 30 a second while a real pack transfer is in flight
// (frame_pacer.h).
#pragma once

#include "platform/common/run_options.h"

#include <fstream>
#include <ostream>
#include <string>

namespace tt::app {

// Where a run's trace goes: nowhere for "", `out` for "-", else a file,
// created or truncated.
struct TraceOutput {
  std::ofstream file;
  std::ostream* stream = nullptr;  // null: no trace
  std::string name;                // as given: a path or "-"
  // False, with a message on `err`, when the file cannot be created.
  bool open(const std::string& trace, std::ostream& out, std::ostream& err);
  // A write failed (a full disk, /dev/full): the trace is incomplete.
  bool failed() const { return stream && !*stream; }
  // Flushes; false, with a message on `err`, when any write failed.
  bool finish(std::ostream& err);
};

// Exit code 0 when the run ends; 2, with a message on `err`, when the trace
// file cannot be opened or written (a failed write ends the run at that
// frame), or nothing would end the run.
int runScenario(const platform::RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tt::app
