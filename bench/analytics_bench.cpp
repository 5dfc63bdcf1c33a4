// One analytics report of four words, as the menu's buttons send them.
// Target: at most 2 microseconds per send_event, with the document, the debug
// line and the call arguments built, and the service doing nothing (no trace,
// no outbox). The document alone is measured beside it.
#include "game/base/app.h"
#include "game/services/analytics.h"
#include "platform/headless/headless_platform.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>

namespace {

class NoAnalytics final : public tt::services::Service {
 public:
  std::string_view name() const override { return "analytics"; }
  tt::services::Json call(std::string_view, const tt::services::Json&,
                          tt::services::Outbox&) override {
    return nullptr;
  }
};

struct Game {
  explicit Game(const tt::platform::RunConfig& config) : platform(config), app(platform) {
    platform.addService(std::make_unique<NoAnalytics>());
  }
  tt::headless::HeadlessPlatform platform;
  tt::game::App app;
};

void BM_EventDocumentFourWords(benchmark::State& state) {
  for (auto _ : state) {
    const std::array<tt::game::EventWord, 4> words = {"main_menu", "action", "btn_parental", 12};
    benchmark::DoNotOptimize(tt::game::event_document(words));
  }
}
BENCHMARK(BM_EventDocumentFourWords);

void BM_SendEventFourWords(benchmark::State& state) {
  tt::platform::RunConfig config;
  config.data_dir = std::filesystem::temp_directory_path() / "tt-bench-analytics";
  config.connection_ready_frame = config.remote_config_frame = config.assets_copied_frame = -1;
  std::filesystem::remove_all(config.data_dir);
  // The headless backend keeps every debug line: start over now and then so
  // the measure does not become one of memory growth.
  constexpr int kPerGame = 1 << 16;
  auto game = std::make_unique<Game>(config);
  int sent = 0;
  for (auto _ : state) {
    tt::game::send_event(game->app, {"other", "main_menu", "action", "btn_parental"});
    if (++sent < kPerGame) continue;
    state.PauseTiming();
    game.reset();
    game = std::make_unique<Game>(config);
    sent = 0;
    state.ResumeTiming();
  }
  game.reset();
  std::filesystem::remove_all(config.data_dir);
}
BENCHMARK(BM_SendEventFourWords);

}  // namespace
