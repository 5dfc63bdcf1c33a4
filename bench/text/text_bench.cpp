// Laying out and rasterising an interface text, with the layout cache out of
// the way (target: at most 1 ms at size 30 for 40 characters).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/text/font_text_renderer.h"

namespace {

// 40 characters each, as the interface shows them.
const char* const kTexts[] = {
    "Tap the drum to play along with the song",
    "Нажми на барабан, чтобы играть под песню",
    "اضغط على الطبل لتعزف مع الأغنية الآن هنا",
    "欢迎来到音乐游戏，请选择一个动物和它一起唱歌跳舞吧！现在开始玩游戏好吗？我们一起",
};

// Every iteration a text not seen before: no cached layout, glyphs cached as
// in play.
void layOutAndRasterise(benchmark::State& state, const char* text) {
  tt::text::FontTextRenderer renderer(TT_BENCH_FONTS_DIR, 0);
  std::vector<uint8_t> pixels;
  int n = 0;
  for (auto _ : state) {
    renderer.begin(text, 30, 6, 400 + (n++ % 2));  // a new key each time
    pixels.resize(static_cast<size_t>(renderer.width()) * renderer.height() * 4);
    benchmark::DoNotOptimize(renderer.render(pixels));
  }
}

// As above, the glyphs rendered afresh too: a first screen.
void coldGlyphs(benchmark::State& state, const char* text) {
  for (auto _ : state) {
    state.PauseTiming();
    auto renderer = std::make_unique<tt::text::FontTextRenderer>(TT_BENCH_FONTS_DIR, 0);
    std::vector<uint8_t> pixels;
    state.ResumeTiming();
    renderer->begin(text, 30, 6, 400);
    pixels.resize(static_cast<size_t>(renderer->width()) * renderer->height() * 4);
    benchmark::DoNotOptimize(renderer->render(pixels));
    state.PauseTiming();
    renderer.reset();
    state.ResumeTiming();
  }
}

BENCHMARK_CAPTURE(layOutAndRasterise, latin, kTexts[0])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(layOutAndRasterise, cyrillic, kTexts[1])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(layOutAndRasterise, arabic, kTexts[2])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(layOutAndRasterise, chinese, kTexts[3])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(coldGlyphs, latin, kTexts[0])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(coldGlyphs, chinese, kTexts[3])->Unit(benchmark::kMicrosecond);

}  // namespace
