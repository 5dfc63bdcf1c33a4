// One frame of the piano screen with five fingers held on five keys: every
// key and title runs, each key polls the five pointers with exact-shape hit
// tests, and the held fingers re-trigger their notes every 10 frames.
// Target: at most 30 microseconds per frame of game logic.
#include "app/headless_session.h"
#include "game/base/app.h"
#include "game/music/piano_note.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

struct Bench {
  Bench() {
    config.data_dir = std::filesystem::temp_directory_path() / "tt-bench-piano";
    config.connection_ready_frame = config.remote_config_frame = config.assets_copied_frame = -1;
    std::filesystem::remove_all(config.data_dir);
    session = std::make_unique<tt::app::Session>(config);
    session->boot();
    settleOn(session->app().ids.rm_menu);
    session->world().gotoScreen(session->app().ids.firstRoom);
    settleOn(session->app().ids.firstRoom);
  }
  // Steps until on `screen` with no navigation under way (600 frames at most).
  void settleOn(tt::ScreenId screen) {
    tt::World& w = session->world();
    const tt::TypeId carriers[] = {w.types().find("swap_room"), w.types().find("free_res")};
    for (int i = 0; i < 600; ++i) {
      if (w.screen() == screen && w.pendingScreen() == tt::kNone && w.count(carriers[0]) == 0 &&
          w.count(carriers[1]) == 0)
        return;
      session->step();
    }
  }
  ~Bench() {
    session.reset();
    std::filesystem::remove_all(config.data_dir);
  }

  tt::platform::RunConfig config;
  std::unique_ptr<tt::app::Session> session;
};

void BM_PianoFrameFiveHeld(benchmark::State& state) {
  Bench b;
  tt::World& w = b.session->world();
  constexpr int kKeys[tt::kPointerCount] = {0, 2, 4, 5, 7};
  b.session->step([&](tt::headless::HeadlessPlatform& p) {
    for (int f = 0; f < tt::kPointerCount; ++f) {
      const auto& key = tt::game::kPianoKeys[static_cast<size_t>(kKeys[f])];
      const tt::Entity* e = w.first(w.types().find(key.button));
      if (e) p.touch(f, e->x, e->y, true);  // the reference view is the window here
    }
  });
  for (auto _ : state) b.session->step();
}
BENCHMARK(BM_PianoFrameFiveHeld)->Unit(benchmark::kMicrosecond);

}  // namespace
