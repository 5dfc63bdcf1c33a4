// What a run is given: the device it runs as (RunConfig, shared by both
// backends so a window session replays headless) and the run's own options
// (script, trace, frames). The command line fills them (README, "Scenario
// runs").
#pragma once

#include "engine/platform.h"
#include "platform/common/script.h"
#include "platform/services/ads_sdk.h"
#include "platform/services/store_prompts.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tt::platform {

// Defaults in one place; the command line overrides them.
struct RunConfig {
  SystemKind system = SystemKind::kWindows;
  int window_w = 1024;
  int window_h = 575;
  std::filesystem::path data_dir;
  std::string device_lang = "en";
  bool online = true;
  DateTime start_time = DateTime::fromCivil(2026, 1, 1, 12, 0, 0);  // clock at frame 0
  uint64_t seed = 1;
  std::string project_dir = ".";
  std::filesystem::path assets_dir;  // included files; empty: next to the program
  // Device events, in frames from the start; -1: never (a script may send
  // them instead). The service reports come after the splash (60 frames), as
  // on a phone, where the services connect while the game starts up.
  int assets_copied_frame = 45;           // Android: the included files are copied
  int connection_ready_frame = 75;        // the service connection reports ready
  int remote_config_frame = 90;           // the remote configuration fetch ends
  int remote_config_result = 1;           // its fetch result (0 = failed)
  services::AdsSdkSettings ads;           // the ads stand-in's fill and delays
  services::UpdatePromptSettings update;  // how the update prompt ends, and when
  // Where sound packs come from (--pack-source): the real pack client there.
  // Empty: the build's own source in the window, and the frame-clocked
  // stand-in in a headless run.
  std::string pack_source;
};

struct RunOptions {
  RunConfig config;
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

}  // namespace tt::platform
