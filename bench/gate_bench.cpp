// A frame of the menu with the parental gate open: the window, its grey
// base and question, the locker, the close button and four answers, each
// frame checking for a dialog that would close it.
// Target: at most 10 microseconds per frame of game logic.
#include "bench/menu_session.h"
#include "game/menus/menu_buttons.h"
#include "game/menus/parental_gate.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_FrameWithOpenGate(benchmark::State& state) {
  const auto session = tt::bench::menuSession("tt-bench-gate");
  tt::World& w = session->world();
  auto* caller = static_cast<tt::Entity*>(w.first(w.types().idOf<tt::game::btnParental>()));
  if (!caller) {
    state.SkipWithError("no parent-corner button on the menu");
    return;
  }
  tt::game::open_parental_gate(session->app(), *caller, tt::game::kAfterParentalGate);
  session->steps(3);
  if (w.count(w.types().idOf<tt::game::captcha>()) != 1) {
    state.SkipWithError("the gate did not open");
    return;
  }
  for (auto _ : state) session->step();
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "tt-bench-gate");
}
BENCHMARK(BM_FrameWithOpenGate)->Unit(benchmark::kMicrosecond);

}  // namespace
