// The three music screens at rest, drawn by the GL renderer: each should
// need at most 8 draw calls a frame. The screens load their pictures when
// they start, after the boot-time packing, so this also measures how the
// renderer packs images that arrive late; "atlas_pages" is how many shared
// pages hold the live images then.
#include "bench/render/gl_over_headless.h"
#include "game/base/app.h"
#include "platform/gl/hidden_context.h"
#include "platform/services/stand_ins.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr int kSettleLimit = 600;
constexpr int kRestFrames = 60;  // past the slide and the first animations
constexpr uint32_t kTargetDrawCalls = 8;

tt::ScreenId roomOf(const tt::game::App& app, int64_t n) {
  if (n == 0) return app.ids.firstRoom;
  if (n == 1) return app.ids.secondRoom;
  return app.ids.thirdRoom;
}

class Driver {
 public:
  Driver(tt::headless::HeadlessPlatform& inner, tt::game::App& app) : inner_(inner), app_(app) {}

  void step() {
    inner_.beginFrame(frame_++);
    app_.world.step();
    glFinish();
  }
  // On `screen` with no navigation left running.
  bool settle(tt::ScreenId screen) {
    tt::World& w = app_.world;
    const tt::TypeId carrier = w.types().find("free_res");
    const tt::TypeId slide = w.types().find("swap_room");
    for (int i = 0; i < kSettleLimit; ++i) {
      if (w.screen() == screen && w.pendingScreen() == tt::kNone && w.count(carrier) == 0 &&
          w.count(slide) == 0)
        return true;
      step();
    }
    return false;
  }

 private:
  tt::headless::HeadlessPlatform& inner_;
  tt::game::App& app_;
  uint64_t frame_ = 0;
};

void BM_MusicScreenFrame(benchmark::State& state) {
  if (!tt::gl::HiddenContext::get()) {
    state.SkipWithError("no display for a GL ES 2 context");
    return;
  }
  tt::platform::RunConfig config;
  config.system = tt::SystemKind::kWindows;
  config.data_dir = std::filesystem::temp_directory_path() / "tt-bench-render-music";
  std::filesystem::remove_all(config.data_dir);
  tt::headless::HeadlessPlatform inner(config);
  for (auto& s : tt::services::makeStandIns(inner.files())) inner.addService(std::move(s));
  tt::bench::GlOverHeadless platform(inner);
  {
    tt::game::App app(platform);
    platform.gl().attachImages(&app.world.images());
    platform.gl().packImages();
    app.boot();
    Driver driver(inner, app);
    const tt::ScreenId room = roomOf(app, state.range(0));
    state.SetLabel(std::string(app.world.screens().name(room)));
    if (!driver.settle(app.ids.rm_menu) || !app.world.gotoScreen(room)) {
      state.SkipWithError("the menu was not reached");
      return;
    }
    driver.step();
    if (!driver.settle(room)) {
      state.SkipWithError("the music screen was not reached");
      return;
    }
    for (int i = 0; i < kRestFrames; ++i) driver.step();
    for (auto _ : state) {
      if (app.world.screen() != room) {
        state.SkipWithError("left the music screen");
        break;
      }
      driver.step();
    }
    state.counters["draw_calls"] = platform.gl().stats().draw_calls;
    state.counters["texture_switches"] = platform.gl().stats().texture_switches;
    state.counters["images"] = static_cast<double>(app.world.images().liveCount());
    state.counters["atlas_pages"] = platform.gl().atlasPages();
    if (platform.gl().stats().draw_calls > kTargetDrawCalls)
      state.SkipWithError("over the target of 8 draw calls at rest");
  }
  std::filesystem::remove_all(config.data_dir);
}
BENCHMARK(BM_MusicScreenFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
