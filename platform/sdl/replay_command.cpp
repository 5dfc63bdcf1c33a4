/*
 * Builds the replay command by writing the run's options out as command-line flags, with the
 * recording as the script.
 */
#include "platform/sdl/replay_command.h"

#include <cmath>
#include <ctime>
#include <sstream>

namespace tt::sdl {
namespace {

std::string isoDate(DateTime t) {
  // floor rounds towards the past, so -0.5 becomes -1 where a plain cast would give 0.
  const auto seconds = static_cast<std::time_t>(std::floor(t.seconds));
  std::tm utc{};
  // The date is written in UTC without a zone suffix, so the local time zone has no effect on it.
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  return text;
}

}  // namespace

std::string replayCommand(const headless::RunOptions& o) {
  const headless::HeadlessConfig& c = o.config;
  std::ostringstream line;
  line << "tinytunes --headless --script " << o.record << " --platform " << systemName(c.system)
       << " --window " << c.window_w << "x" << c.window_h << " --seed " << c.seed
       << " --device-lang " << c.device_lang << (c.online ? "" : " --offline") << " --date "
       << isoDate(c.start_time) << " --assets-delay " << c.assets_copied_frame
       << " --connection-delay " << c.connection_ready_frame << " --remote-config-delay "
       << c.remote_config_frame << " --remote-config-result " << c.remote_config_result;
  return line.str();
}

}  // namespace tt::sdl
