// The real start screen drawn by the GL renderer: it clears to white and
// draws the splash, so it should need at most 4 draw calls a frame,
// presenting included.
#include "bench/render/gl_over_headless.h"
#include "game/base/app.h"
#include "platform/gl/hidden_context.h"
#include "platform/services/stand_ins.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_StartScreenFrame(benchmark::State& state) {
  if (!tt::gl::HiddenContext::get()) {
    state.SkipWithError("no display for a GL ES 2 context");
    return;
  }
  tt::platform::RunConfig config;
  // Android shows the splash and waits on it for the included files, which
  // are never reported here: the start screen lasts.
  config.system = tt::SystemKind::kAndroid;
  config.data_dir = std::filesystem::temp_directory_path() / "tt-bench-render-start";
  config.connection_ready_frame = config.remote_config_frame = config.assets_copied_frame = -1;
  std::filesystem::remove_all(config.data_dir);
  tt::headless::HeadlessPlatform inner(config);
  for (auto& s : tt::services::makeStandIns(inner.files())) inner.addService(std::move(s));
  tt::bench::GlOverHeadless platform(inner);
  {
    tt::game::App app(platform);
    platform.gl().attachImages(&app.world.images());
    // Pixels for the splash when the included files are not built.
    if (tt::ImageDesc* splash = app.world.images().getMutable(app.g.spr_splash)) {
      const auto px = static_cast<size_t>(splash->width) * static_cast<size_t>(splash->height) *
                      static_cast<size_t>(splash->frames);
      if (splash->rgba.size() != px * 4) splash->rgba.assign(px * 4, 200);
    }
    platform.gl().packImages();
    app.boot();
    uint64_t frame = 0;
    for (auto _ : state) {
      if (app.world.screen() != app.ids.rm_start) {
        state.SkipWithError("left the start screen");
        break;
      }
      inner.beginFrame(frame++);
      app.world.step();
      glFinish();
    }
    state.counters["draw_calls"] = platform.gl().stats().draw_calls;
    state.counters["texture_switches"] = platform.gl().stats().texture_switches;
  }
  std::filesystem::remove_all(config.data_dir);
}
BENCHMARK(BM_StartScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
