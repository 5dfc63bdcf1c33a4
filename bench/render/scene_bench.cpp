// A scene of 50 images from 2 atlas pages, drawn the way the engine draws a
// frame: draw calls and texture switches per frame (expect a handful) and
// the cost of one frame, waiting for the GPU at the end of each.
#include "engine/image.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/hidden_context.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kImages = 50;
constexpr int kSide = 190;  // 25 to a 1024 page with borders: 50 fill 2 pages

void BM_SceneOf50AtlasImages(benchmark::State& state) {
  if (!tt::gl::HiddenContext::get()) {
    state.SkipWithError("no display for a GL ES 2 context");
    return;
  }
  tt::ImageStore store;
  tt::gl::GlRenderer r({.atlas_size = 1024});
  r.attachImages(&store);
  std::vector<tt::ImageId> ids;
  for (int i = 0; i < kImages; ++i) {
    const auto v = static_cast<uint8_t>(i * 5);
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(kSide * kSide * 4));
    for (int p = 0; p < kSide * kSide; ++p) rgba.insert(rgba.end(), {v, 128, 255, 255});
    ids.push_back(store.addRgba(kSide, kSide, 1, std::move(rgba)));
  }
  r.packImages();
  tt::ViewPort view;
  view.w = view.port_w = 1024;
  view.h = view.port_h = 575;
  for (auto _ : state) {
    r.beginFrame(1024, 575, view);
    r.setTarget(tt::DrawTarget::kFrameCanvas);
    r.clear(tt::kWhite);
    for (int i = 0; i < kImages; ++i)
      r.drawImage({.image = ids[static_cast<size_t>(i)],
                   .x = static_cast<float>(i % 10) * 100,
                   .y = static_cast<float>(i / 10) * 110,
                   .xscale = 0.5f,
                   .yscale = 0.5f,
                   .angle = static_cast<float>(i)});
    r.setTarget(tt::DrawTarget::kWindow);
    r.presentFrameCanvas();
    r.endFrame();
    glFinish();
  }
  state.counters["atlas_pages"] = r.atlasPages();
  state.counters["draw_calls"] = r.stats().draw_calls;
  state.counters["texture_switches"] = r.stats().texture_switches;
}
BENCHMARK(BM_SceneOf50AtlasImages)->Unit(benchmark::kMicrosecond);

}  // namespace
