// One engine frame with 100 live entities whose handlers do nothing.
// Target: at most 5 microseconds per frame.
#include "engine/world.h"
#include "platform/headless/headless_platform.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// Overrides nothing, so each handler is the one inherited from tt::Entity and the measured time is
// the engine's own work per entity.
struct Idle : tt::Entity {};

void BM_EngineFrame100Entities(benchmark::State& state) {
  tt::platform::RunConfig config;
  config.data_dir = std::filesystem::temp_directory_path() / "tt-bench-engine";
  config.connection_ready_frame = config.remote_config_frame = config.assets_copied_frame = -1;
  tt::headless::HeadlessPlatform platform(config);
  tt::World world(platform);
  const tt::TypeId idle = world.types().add<Idle>("idle");
  tt::ScreenDef screen;
  screen.name = "rm_bench";
  world.start(world.screens().add(screen));
  // Depths cycle through 0 to 6, so entities share depths: 15 each at 0 and 1, 14 at each of the
  // others.
  for (int i = 0; i < 100; ++i) world.create(idle, static_cast<float>(i), 0, i % 7);
  uint64_t frame = 0;
  for (auto _ : state) {
    // Inside the timed loop, so the headless platform's start of frame counts towards the figure
    // along with the world's step.
    platform.beginFrame(frame++);
    world.step();
  }
  state.counters["entities"] = static_cast<double>(world.liveCount());
}
BENCHMARK(BM_EngineFrame100Entities);

}  // namespace
