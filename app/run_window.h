// The game in its window: the desktop program's run.
#pragma once

#include "app/runner.h"

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace tt::app {

class DesktopSession;

inline constexpr int kNoDisplay = 2;  // exit code: no window could be opened

// Opens the window and runs the session at 30 frames per second until the
// window closes, the game quits or the script or `--frames` ends it. Exit
// code 0; 2 with a message on `err` when there is no display, or the trace
// or recording file cannot be created. `started` is when the process began
// (the start-up figure of --exit-after-first-frame).
int runWindow(const platform::RunOptions& options, std::ostream& out, std::ostream& err,
              std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now());

// The frame loop of a booted session: input polled at each frame's due
// moment, just before its step, 30 steps a second on the steady clock,
// until the session ends (`session.ended()`) or the trace fails. The
// end-to-end test runs it as the program does.
void runLoop(DesktopSession& session, const platform::RunOptions& options, const TraceOutput& trace,
             std::ostream& out, std::chrono::steady_clock::time_point started);

// The whole program: parses `args` (the program name excluded), then runs
// headless or in the window.
int runProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now());

}  // namespace tt::app
