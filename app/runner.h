// The scenario runner: one headless session driven by a script, observed
// through the trace.
//
// Frames are numbered from 0. Before frame f's handlers run, the script's
// steps for f are applied in their order (input, notifications, device
// changes, state dumps); then the frame runs. The run ends after the last
// frame of `frames`, after a frame with a quit step, or after a frame in
// which the game quits, whichever comes first.
#pragma once

#include "platform/common/run_options.h"
#include "platform/common/script.h"
#include "platform/headless/headless_platform.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace tt::app {

// A script's screenshot line in a headless run: there is no picture, so the
// trace says where it would have been written.
void traceScreenshot(platform::Trace& trace, uint64_t frame,
                     const platform::ScreenshotAction& shot);

// Exit code 0 when the run ends; 2, with a message on `err`, when the trace
// file cannot be opened or nothing would end the run.
int runScenario(const platform::RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tt::app
