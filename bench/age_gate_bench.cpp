// A frame of the age gate with the year picker gliding: the whole frame's
// game logic over the headless platform (target: at most 10 us); and the
// cost of opening the gate's window.
#include "bench/menu_session.h"
#include "game/age/age_input.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_FrameWithPickerGliding(benchmark::State& state) {
  const auto session = tt::bench::menuSession("tt-bench-age");
  tt::World& world = session->world();
  world.gotoScreen(session->app().ids.rm_age_input);
  session->steps(3);
  auto* window = static_cast<tt::game::age_input_window*>(
      world.first(world.types().idOf<tt::game::age_input_window>()));
  if (!window) {
    state.SkipWithError("no age gate window");
    return;
  }
  window->openPicker();
  session->steps(2);
  auto* picker = world.get<tt::game::age_input_list>(window->list);
  for (auto _ : state) {
    if (!picker->ph.moving()) {
      state.PauseTiming();
      picker->age_list_set_start_year(50);
      picker->ph.scroll_speed = tt::game::AgeListPhysics::kMaxReleaseSpeed;
      state.ResumeTiming();
    }
    session->step();
  }
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "tt-bench-age");
}
BENCHMARK(BM_FrameWithPickerGliding)->Unit(benchmark::kMicrosecond);

// Opening the gate: the window renders its texts and the 122 labels of
// the age font once, so that no scrolling frame renders one.
void BM_AgeGateOpens(benchmark::State& state) {
  const auto session = tt::bench::menuSession("tt-bench-age-open");
  tt::World& world = session->world();
  const tt::TypeId window = world.types().idOf<tt::game::age_input_window>();
  for (auto _ : state) {
    auto* w = world.create(window, tt::game::kAgeWindowX, tt::game::kAgeWindowY, -1);
    state.PauseTiming();
    w->destroy();
    session->step();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "tt-bench-age-open");
}
BENCHMARK(BM_AgeGateOpens)->Unit(benchmark::kMillisecond);

}  // namespace
