// The touch dispatcher's early frame pass on the menu with 50 interface
// entities and five pointers down.
// Target: at most 10 microseconds per pass.
#include "app/headless_session.h"
#include "game/ui/mt_pool.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr int kEntities = 50;

struct Bench {
  explicit Bench(const char* tag) {
    config.data_dir = std::filesystem::temp_directory_path() / tag;
    config.connection_ready_frame = config.remote_config_frame = config.assets_copied_frame = -1;
    std::filesystem::remove_all(config.data_dir);
    session = std::make_unique<tt::app::Session>(config);
    session->boot();
    session->step();  // Windows: on the menu now
    tt::World& w = session->world();
    tt::ImageDesc box;
    box.width = box.height = 80;
    const tt::ImageId image = w.images().add(box);
    const tt::TypeId type = w.types().find("mtObj");
    // A 10 x 5 grid over the view, at varied depths.
    for (int i = 0; i < kEntities; ++i) {
      tt::Entity* e = w.create(type, 100.0f * static_cast<float>(i % 10),
                               100.0f * static_cast<float>(i / 10), -(i % 7));
      e->image = image;
    }
    pool = static_cast<tt::game::mtPool*>(w.first(w.types().find("mtPool")));
  }
  ~Bench() {
    session.reset();
    std::filesystem::remove_all(config.data_dir);
  }
  // Pointer k over the grid's entity in row k, column k + 1.
  void touch(tt::headless::HeadlessPlatform& p, int k) {
    const auto f = static_cast<float>(k);
    p.touch(k, 140.0f + 100.0f * f, 40.0f + 100.0f * f, true);
  }

  tt::platform::RunConfig config;
  std::unique_ptr<tt::app::Session> session;
  tt::game::mtPool* pool = nullptr;
};

// Five fingers held, each owning the entity under it: tracking only.
void BM_DispatcherFiveHeld(benchmark::State& state) {
  Bench b("tt-bench-dispatch-held");
  for (int k = 0; k < tt::kPointerCount; ++k)
    b.session->step([&](tt::headless::HeadlessPlatform& p) { b.touch(p, k); });
  b.session->platform().beginFrame(b.session->nextFrame());  // held, no edges
  for (auto _ : state) b.pool->onEarlyFrame();
}
BENCHMARK(BM_DispatcherFiveHeld)->Unit(benchmark::kMicrosecond);

// Worst case: all five go down in the pass, so every entity is hit-tested
// against every pointer and one of them is pressed.
void BM_DispatcherFivePressed(benchmark::State& state) {
  Bench b("tt-bench-dispatch-pressed");
  b.session->step([&](tt::headless::HeadlessPlatform& p) {
    for (int k = 0; k < tt::kPointerCount; ++k) b.touch(p, k);
  });
  for (auto _ : state) b.pool->onEarlyFrame();
}
BENCHMARK(BM_DispatcherFivePressed)->Unit(benchmark::kMicrosecond);

}  // namespace
