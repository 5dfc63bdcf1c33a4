// The headless command line that replays a recorded window session: the
// recording holds the input; the rest of the session is these options.
#pragma once

#include "platform/headless/runner.h"

#include <string>

namespace tt::sdl {

// Every option that shapes a session, as the recorded run had it.
std::string replayCommand(const headless::RunOptions& options);

}  // namespace tt::sdl
