// Building the game on a platform, shared by the headless and the window
// session: the service stand-ins first (the game calls them as it starts),
// then the App, its images attached to the platform's renderer.
#pragma once

#include "game/base/app.h"
#include "platform/common/core_platform.h"
#include "platform/common/frame_driver.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tt::app {

// Which sound-pack service the game gets.
enum class Packs : uint8_t {
  kStandIn,  // the frame-clocked stand-in, unless the run names a --pack-source
  kClient,   // the real client, on the run's --pack-source or the build's own
};

// Where a kept melody goes (the melody service).
enum class Keepsakes : uint8_t {
  kDataFolder,  // the data folder's melodies/: headless runs, for tests and scripts
  kUserFolder,  // the user's music folder; in the browser the share sheet or a download
};

std::unique_ptr<game::App> buildGame(platform::CorePlatform& platform, Packs packs,
                                     Keepsakes keepsakes);

// The folder the real client downloads from: the run's --pack-source, else
// the build's own.
std::string packSource(const platform::RunConfig& config);

// The state-dump hook: a script's dump writes the game's state (README,
// "Scenario runs") through this.
platform::FrameDriver::StateDump stateDumpOf(const game::App& app);

}  // namespace tt::app
