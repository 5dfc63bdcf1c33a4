// Dialogs and their texts. Targets: the whole spr_text table of any
// language with a cold glyph cache at most 15 ms; a frame with an open
// dialog at most 10 us of game logic. draws_dialog counts the dialog's draw
// requests to the headless renderer, which batches nothing (9 for
// "rate_us": locker, window, two buttons and their labels, text, picture,
// close button); the GL renderer joins them into the menu's batches, and
// tests/render holds its count to at most 6 more draw calls than the menu.
#include "bench/menu_session.h"
#include "game/lang/loc_data.h"
#include "game/ui/dlg.h"
#include "game/ui/text_image.h"
#include "game/ui/text_table.h"
#include "platform/text/font_text_renderer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using tt::game::kTextSlots;

size_t keyIndex(const tt::game::LocData& data, std::string_view key) {
  for (size_t i = 0; i < data.keys.size(); ++i)
    if (data.keys[i] == key) return i;
  return 0;
}

// Each iteration one language's seven text images, through a renderer made
// afresh (font files loaded outside the timing), so every glyph is new.
void BM_TextTableColdGlyphs(benchmark::State& state) {
  const tt::game::LocData& data = tt::game::shippedLocData();
  size_t language = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto renderer = std::make_unique<tt::text::FontTextRenderer>(TT_BENCH_FONTS_DIR, 0);
    tt::ImageStore images;
    const auto row = data.row(language++ % data.languages.size());
    state.ResumeTiming();
    const tt::game::TextImageMaker maker{*renderer, images};
    std::string text;
    for (const tt::game::TextSlot& s : kTextSlots) {
      text.assign(row[keyIndex(data, s.key)]);
      if (!s.second_key.empty()) text.append("\n").append(row[keyIndex(data, s.second_key)]);
      benchmark::DoNotOptimize(
          s.fit_height > 0 ? tt::game::zet_resize(maker, s.size, text, 6, s.max_width, s.fit_height)
                           : tt::game::_text_to_sprite(maker, text, s.size, 6, s.max_width));
    }
    state.PauseTiming();
    renderer.reset();
    state.ResumeTiming();
  }
  state.SetLabel("19 languages in turn");
}
BENCHMARK(BM_TextTableColdGlyphs)->Unit(benchmark::kMillisecond);

void BM_FrameWithOpenDialog(benchmark::State& state) {
  const auto session = tt::bench::menuSession("tt-bench-dialog");
  tt::Renderer& renderer = session->platform().renderer();
  session->step();
  const double menu_draws = renderer.stats().draw_calls;
  tt::game::open_dialog(session->app(), "rate_us");
  session->steps(3);
  for (auto _ : state) session->step();
  state.counters["draws_dialog"] = renderer.stats().draw_calls - menu_draws;
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "tt-bench-dialog");
}
BENCHMARK(BM_FrameWithOpenDialog)->Unit(benchmark::kMicrosecond);

}  // namespace
