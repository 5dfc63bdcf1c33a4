// Every interface text of every language, as the game ships them, through
// the renderer's own layout and drawing: no character may fall back to a
// face's missing glyph (.notdef, glyph 0).
#include <gtest/gtest.h>

#include <string>

#include "game/lang/loc_data.h"
#include "platform/text/font_set.h"
#include "platform/text/font_text_renderer.h"
#include "platform/text/layout.h"
#include "platform/text/utf8.h"
#include "tests/text/picture.h"

namespace tt::testing {
namespace {

constexpr int kSize = 30;
constexpr int kInterface = 6;

// The table's texts, and the one the game joins from two of them.
std::vector<std::pair<std::string, std::string>> textsOf(const game::LocData& data,
                                                         size_t language) {
  const auto row = data.row(language);
  std::vector<std::pair<std::string, std::string>> out;
  std::string like, rate;
  for (size_t k = 0; k < row.size(); ++k) {
    out.emplace_back(data.keys[k], row[k]);
    if (data.keys[k] == "like_game") like = row[k];
    if (data.keys[k] == "rate_it") rate = row[k];
  }
  out.emplace_back("like_game + rate_it", like + "\n" + rate);
  return out;
}

TEST(TextStringsTest, EveryTextOfEveryLanguageHasAllItsGlyphs) {
  const game::LocData& data = game::shippedLocData();
  ASSERT_EQ(data.languages.size(), 19u);
  text::FontSet fonts(kFontsDir);
  for (text::Weight weight : {text::Weight::kLight, text::Weight::kRegular, text::Weight::kBold}) {
    const auto chain = fonts.chain(weight);
    ASSERT_EQ(chain.size(), 6u) << "a shipped face is missing";
    for (size_t l = 0; l < data.languages.size(); ++l) {
      for (const auto& [key, text] : textsOf(data, l)) {
        // The layout FontTextRenderer rasterises.
        const text::Layout layout = text::layOut(text::decodeUtf8(text), chain, kSize, 0);
        EXPECT_FALSE(layout.glyphs.empty()) << data.languages[l] << " " << key;
        int missing = 0;
        for (const text::PlacedGlyph& g : layout.glyphs) missing += g.glyph == 0;
        EXPECT_EQ(missing, 0) << data.languages[l] << " " << key << ": \"" << text << "\"";
      }
    }
  }
}

TEST(TextStringsTest, EveryTextOfEveryLanguageDrawsInk) {
  const game::LocData& data = game::shippedLocData();
  text::FontTextRenderer renderer(kFontsDir);
  for (size_t l = 0; l < data.languages.size(); ++l) {
    for (const auto& [key, text] : textsOf(data, l)) {
      const Picture p = draw(renderer, text, kSize, kInterface, 400);
      EXPECT_GT(p.inkedPixels(), 0) << data.languages[l] << " " << key;
    }
  }
}

}  // namespace
}  // namespace tt::testing
