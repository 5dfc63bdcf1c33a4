// The end-of-play animation (about 40 slots on 40 bones): posing and drawing
// one frame into the headless renderer, cycling through its frames (the
// engine's share, without a GPU; target: at most 10 microseconds per
// frame), and loading it with its images, which happens in one frame when
// the home button is pressed (target: at most 20 milliseconds).
#include "engine/skeleton.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

struct Shown : tt::Entity {};

void BM_EndAnimationPoseAndDraw(benchmark::State& state) {
  tt::platform::RunConfig config;
  config.data_dir = std::filesystem::temp_directory_path() / "tt-bench-skeleton";
  config.connection_ready_frame = config.remote_config_frame = config.assets_copied_frame = -1;
  tt::headless::HeadlessPlatform platform(config);
  tt::World world(platform);
  const tt::TypeId type = world.types().add<Shown>("shown");
  tt::ScreenDef screen;
  screen.name = "rm_bench";
  world.start(world.screens().add(screen));
  tt::Entity* e = world.create(type, 512, 287.5f, 0);
  e->image = tt::loadAnimation(platform, world.images(), "UI/win_end/zastavka.json");
  if (e->image == tt::kNoImage) {
    state.SkipWithError("UI/win_end/zastavka.json did not load: build the assets");
    return;
  }
  const int frames = e->frameCount();
  tt::Renderer& renderer = platform.renderer();
  renderer.beginFrame(1024, 575, tt::ViewPort{});
  int frame = 0;
  for (auto _ : state) {
    e->frame = static_cast<float>(frame);
    frame = (frame + 1) % frames;
    e->drawSelf();
  }
  renderer.endFrame();
  state.counters["draws_per_frame"] = benchmark::Counter(
      static_cast<double>(renderer.stats().draw_calls) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EndAnimationPoseAndDraw)->Unit(benchmark::kMicrosecond);

void BM_EndAnimationLoad(benchmark::State& state) {
  tt::platform::RunConfig config;
  config.data_dir = std::filesystem::temp_directory_path() / "tt-bench-skeleton";
  config.connection_ready_frame = config.remote_config_frame = config.assets_copied_frame = -1;
  tt::headless::HeadlessPlatform platform(config);
  tt::ImageStore images;
  for (auto _ : state) {
    const tt::ImageId id = tt::loadAnimation(platform, images, "UI/win_end/zastavka.json");
    if (id == tt::kNoImage) {
      state.SkipWithError("UI/win_end/zastavka.json did not load: build the assets");
      return;
    }
    images.free(id);
  }
}
BENCHMARK(BM_EndAnimationLoad)->Unit(benchmark::kMillisecond);

}  // namespace
