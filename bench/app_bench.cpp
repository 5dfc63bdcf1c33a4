// The whole game, headless, idling on the main menu.
// Target: at least 20,000 frames per second.
#include "bench/menu_session.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_AppIdleOnMenu(benchmark::State& state) {
  const auto session = tt::bench::menuSession("tt-bench-app");
  for (auto _ : state) session->step();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "tt-bench-app");
}
BENCHMARK(BM_AppIdleOnMenu);

}  // namespace
