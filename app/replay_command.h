// The headless command line that replays a recorded window session: the
// recording holds the input; the rest of the session is these options.
#pragma once

#include "app/runner.h"

#include <string>

namespace tt::app {

// Every option that shapes a session, as the recorded run had it.
std::string replayCommand(const platform::RunOptions& options);

}  // namespace tt::app
