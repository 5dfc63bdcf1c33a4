// What render() writes and when, the layout cache, and missing fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/text/font_text_renderer.h"
#include "tests/support/temp_dir.h"
#include "tests/text/picture.h"

namespace tt::testing {
namespace {

// A buffer of another size is refused and left untouched, even when it is large enough to hold the
// image.
TEST(TextRenderTest, WritesOnlyIntoABufferOfExactlyTheImageSize) {
  text::FontTextRenderer text(kFontsDir);
  text.begin("Hello", 30, 6, 0);
  const size_t exact = static_cast<size_t>(text.width()) * text.height() * 4;
  // The size is a multiple of 4, so being above zero keeps exact - 4 from wrapping round and makes
  // the empty buffer a wrong size.
  ASSERT_GT(exact, 0u);
  for (size_t size : {exact - 1, exact + 1, exact - 4, size_t{0}, exact * 2}) {
    SCOPED_TRACE(size);
    // The 7s reveal stray writes: a refused buffer must keep them all, and an accepted one must
    // lose them in the colour bytes even where no letter covers the pixel.
    std::vector<uint8_t> out(size, 7);
    EXPECT_FALSE(text.render(out));
    EXPECT_EQ(out, std::vector<uint8_t>(size, 7));
  }
  std::vector<uint8_t> out(exact, 7);
  EXPECT_TRUE(text.render(out));
  // White letters, the coverage in alpha, straight (not premultiplied).
  bool inked = false;
  for (size_t i = 0; i < out.size(); i += 4) {
    ASSERT_EQ(out[i], 255);
    ASSERT_EQ(out[i + 1], 255);
    ASSERT_EQ(out[i + 2], 255);
    inked = inked || out[i + 3] > 0;
  }
  EXPECT_TRUE(inked);
}

TEST(TextRenderTest, AnEmptyTextIsAnEmptyImage) {
  text::FontTextRenderer text(kFontsDir);
  text.begin("", 30, 6, 100);
  EXPECT_EQ(text.width(), 0);
  EXPECT_EQ(text.height(), 0);
  // Zero bytes is the exact size of a 0 x 0 image, so render succeeds.
  EXPECT_TRUE(text.render({}));
}

TEST(TextRenderTest, ALayoutAskedForAgainComesBackTheSame) {
  text::FontTextRenderer text(kFontsDir, 2);
  const Picture first = draw(text, "Play", 30, 6, 0);
  draw(text, "Stop", 30, 6, 0);
  draw(text, "Play", 24, 6, 0);  // evicts "Stop" at 30, the older entry
  draw(text, "Play", 30, 6, 10);
  const Picture again = draw(text, "Play", 30, 6, 0);
  EXPECT_EQ(again.width, first.width);
  EXPECT_EQ(again.height, first.height);
  EXPECT_EQ(again.rgba, first.rgba);
  // The same text at another size must not be answered with the layout made at 30.
  EXPECT_NE(draw(text, "Play", 24, 6, 0).width, first.width);
}

TEST(TextRenderTest, MissingFontsLoseTheirScriptsOnly) {
  TempDir dir("tt-fonts");
  text::FontTextRenderer none(dir.path().string());
  EXPECT_EQ(draw(none, "Hello", 30, 6).width, 0);
  EXPECT_EQ(draw(none, "你好", 30, 6).height, 0);

  std::filesystem::copy_file(std::filesystem::path(kFontsDir) / "Comfortaa-Bold.ttf",
                             dir.path() / "Comfortaa-Bold.ttf");
  // Neither a real face under a name ending in .broken nor plain text in place of the CJK face may
  // keep the Latin face from drawing.
  std::filesystem::copy_file(std::filesystem::path(kFontsDir) / "Comfortaa-Bold.ttf",
                             dir.path() / "NotoSansThai-Bold.ttf.broken");
  { std::ofstream(dir.path() / "NotoSansCJKsc-Bold.otf") << "not a font"; }
  text::FontTextRenderer latin_only(dir.path().string());
  EXPECT_GT(draw(latin_only, "Hello", 30, 6).inkedPixels(), 0);
  const Picture chinese = draw(latin_only, "你好", 30, 6);
  // Whether the Chinese text gets any area is left open; render only has to accept a buffer of the
  // size reported.
  EXPECT_EQ(chinese.rgba.size(), static_cast<size_t>(chinese.width) * chinese.height * 4);
  // The bold face present does not stand in for style 0, so the image is empty.
  EXPECT_EQ(draw(latin_only, "Hello", 30, 0).width, 0);  // no regular face at all
}

}  // namespace
}  // namespace tt::testing
