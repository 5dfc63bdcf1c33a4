// The whole game, headless, idling on the main menu.
// Target: at least 20,000 frames per second.
#include "app/headless_session.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_AppIdleOnMenu(benchmark::State& state) {
  tt::platform::RunConfig config;
  config.data_dir = std::filesystem::temp_directory_path() / "tt-bench-app";
  std::filesystem::remove_all(config.data_dir);
  tt::app::Session session(config);
  session.boot();
  // Past the start sequence and the device's start-up notifications.
  while (session.world().screen() != session.app().ids.rm_menu && session.nextFrame() < 1000)
    session.step();
  session.steps(100);
  for (auto _ : state) session.step();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  std::filesystem::remove_all(config.data_dir);
}
BENCHMARK(BM_AppIdleOnMenu);

}  // namespace
