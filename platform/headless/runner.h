// The scenario runner: one headless session driven by a script, observed
// through the trace.
//
// Frames are numbered from 0. Before frame f's handlers run, the script's
// steps for f are applied in their order (input, notifications, device
// changes, state dumps); then the frame runs. The run ends after the last
// frame of `frames`, after a frame with a quit step, or after a frame in
// which the game quits, whichever comes first.
#pragma once

#include "platform/headless/headless_platform.h"
#include "platform/headless/script.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace tt::headless {

struct RunOptions {
  HeadlessConfig config;
  std::optional<uint64_t> frames;  // frames 0..frames-1; none: until the script quits
  Script script;
  // "": no trace; "-": the `out` stream; else a file, created or truncated.
  std::string trace;
  bool trace_debug = false;  // also trace the game's debug lines ("log")
  // The rest is for a run in the window.
  bool headless = true;
  std::string record;                   // "": no recording; else the scenario script to write
  bool exit_after_first_frame = false;  // start-up timing: report and stop after it
};

// A script's screenshot line in a headless run: there is no picture, so the
// trace says where it would have been written.
void traceScreenshot(Trace& trace, uint64_t frame, const ScreenshotAction& shot);

// Exit code 0 when the run ends; 2, with a message on `err`, when the trace
// file cannot be opened or nothing would end the run.
int runScenario(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tt::headless
