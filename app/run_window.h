// The game in its window: the desktop program's run.
#pragma once

#include "app/runner.h"

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace tt::app {

inline constexpr int kNoDisplay = 2;  // exit code: no window could be opened

// Opens the window and runs the session at 30 frames per second until the
// window closes, the game quits or the script or `--frames` ends it. Exit
// code 0; 2 with a message on `err` when there is no display, or the trace
// or recording file cannot be created. `started` is when the process began
// (the start-up figure of --exit-after-first-frame).
int runWindow(const platform::RunOptions& options, std::ostream& out, std::ostream& err,
              std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now());

// The whole program: parses `args` (the program name excluded), then runs
// headless or in the window.
int runProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now());

}  // namespace tt::app
