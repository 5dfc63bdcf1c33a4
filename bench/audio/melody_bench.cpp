// Rendering 30 s of five-finger play on the piano to the keepsake's OGG
// file, with the sounds the game ships. Targets: at most 1 s of CPU for the
// whole file (release), and no step (one a frame) longer than
// kStepBudgetMs, so the frame that runs it still makes its 33 ms.
#include "game/music/piano_note.h"
#include "platform/assets/asset_folder.h"
#include "platform/audio/melody_render.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

constexpr double kStepBudgetMs = 8;

// Five fingers, each on its own key, each striking three times a second,
// a frame apart from the next finger: 450 notes in 900 steps.
tt::audio::MelodyScore fiveFingers() {
  tt::audio::MelodyScore score;
  score.title = "bench";
  for (const auto& key : tt::game::kPianoKeys)
    score.sounds.push_back({std::string(key.sound), "sound/" + std::string(key.sound) + ".ogg", 1});
  constexpr int kFingerKeys[] = {0, 2, 4, 5, 7};
  for (int step = 0; step < 900; step += 10)
    for (int f = 0; f < 5; ++f)
      score.notes.push_back(
          {static_cast<int64_t>(step + f) * tt::audio::MelodyRender::kRate / 30, kFingerKeys[f]});
  return score;
}

void BM_RenderFiveFingerMelody(benchmark::State& state) {
  const auto dir = tt::platform::defaultAssetsDir();
  if (dir.empty()) {
    state.SkipWithError("no built included files");
    return;
  }
  const tt::platform::AssetFolder folder(dir);
  const tt::audio::ByteReader read = [&](std::string_view path) { return folder.readAsset(path); };
  double longest_ms = 0;
  // The longest step of each phase: loading, mixing, encoding.
  double longest_phase_ms[3] = {0, 0, 0};
  size_t steps = 0, bytes = 0;
  for (auto _ : state) {
    tt::audio::MelodyRender render(fiveFingers(), read);
    steps = 0;
    bool done = false;
    while (!done) {
      const double before = render.progress();
      const auto start = std::chrono::steady_clock::now();
      done = render.step();
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      longest_ms = std::max(longest_ms, took.count());
      double& phase = longest_phase_ms[before < 0.05 ? 0 : before < 0.4 ? 1 : 2];
      phase = std::max(phase, took.count());
      ++steps;
    }
    if (render.failed()) {
      state.SkipWithError("the render failed: are the sounds built?");
      return;
    }
    bytes = render.ogg().size();
    benchmark::DoNotOptimize(render.ogg().data());
  }
  state.counters["longest_step_ms"] = longest_ms;
  state.counters["longest_load_ms"] = longest_phase_ms[0];
  state.counters["longest_mix_ms"] = longest_phase_ms[1];
  state.counters["longest_encode_ms"] = longest_phase_ms[2];
  state.counters["step_budget_ms"] = kStepBudgetMs;
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["file_kB"] = static_cast<double>(bytes) / 1024;
}

BENCHMARK(BM_RenderFiveFingerMelody)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
