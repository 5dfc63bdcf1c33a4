// Text images: the shared table of every language through the real
// renderer, and zet_resize's shrinking over a renderer whose sizes are
// known exactly.
#include "app/headless_session.h"
#include "game/lang/loc_data.h"
#include "game/top/app_controller.h"
#include "game/ui/text_image.h"
#include "game/ui/text_table.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace tt::game {
namespace {

// Boots one session and takes every language through it in turn. For each table row it repeats the
// size search on the renderer itself and expects the stored image to have the dimensions that
// search ends on.
TEST(TextImagesTest, EveryTextImageOfEveryLanguageStaysInItsBoxAtTheLargestFittingSize) {
  // Declared before the session that uses it as its data folder, so it is destroyed after the
  // session.
  testing::TempDir dir("tt-text-images");
  platform::RunConfig c;
  c.data_dir = dir.path();
  app::Session s(c);
  s.boot();
  App& app = s.app();
  auto* controller =
      dynamic_cast<appController*>(app.world.first(app.world.types().idOf<appController>()));
  ASSERT_NE(controller, nullptr);
  TextRenderer& renderer = app.platform().text();
  const LocData& data = shippedLocData();
  ASSERT_EQ(data.languages.size(), 19u);
  for (std::string_view code : data.languages) {
    // The order matters: the language is chosen, its strings are loaded, and only then is the
    // table built from them. The images read below come from that last build.
    app.g.current_mod = code;
    controller->loc.zet_change_loc(app);
    build_text_table(app, controller->loc);
    for (const TextSlot& slot : kTextSlots) {
      std::string text(controller->loc.zet_get_loc_text(app, slot.key));
      // A slot with a second key is one image of two lines, so the text measured here needs the
      // same joining break.
      if (!slot.second_key.empty())
        text.append("\n").append(controller->loc.zet_get_loc_text(app, slot.second_key));
      SCOPED_TRACE(std::string(code) + " " + std::string(slot.key) + ": " + text);
      const ImageDesc* image = app.world.images().get(app.g.spr_text[size_t(slot.slot)]);
      ASSERT_NE(image, nullptr);
      EXPECT_LE(image->width, slot.max_width);
      // A fit_height of 0 gives no height to check. The search below could not use it as a limit,
      // since no text with a height would pass.
      if (slot.fit_height == 0) continue;
      EXPECT_LE(image->height, slot.fit_height);
      // The largest size, down by 2 from the slot's (for the slot's script),
      // at which it fits.
      const TextImageMaker maker{renderer, app.world.images()};
      const int start = slot.by_script ? script_size(maker, code, slot.size) : slot.size;
      int size = start;
      for (;; size -= 2) {
        renderer.begin(text, size, kInterfaceTextStyle, slot.max_width);
        if (renderer.width() <= slot.max_width && renderer.height() <= slot.fit_height) break;
      }
      // The renderer still holds the layout of the loop's last begin, the one that fitted. These
      // checks must come before the next begin replaces it.
      EXPECT_EQ(image->width, renderer.width()) << "made at size " << size;
      EXPECT_EQ(image->height, renderer.height());
      // A box too low for a script's line shrinks it back to look small
      // beside Latin: one line that fits the width keeps its script's size.
      renderer.begin(text, start, kInterfaceTextStyle, 0);
      // The layout was just begun without a width limit, so this width is that of the text
      // unwrapped, at the starting size.
      if (slot.by_script && renderer.width() <= slot.max_width) {
        EXPECT_EQ(size, start) << "one line fits the width but not the box's height";
      }
    }
  }
}

// On a screen of 2 pixels a unit a text has twice the pixels each way, but
// the size, box, mask and origin it has at 1x: layout does not move.
TEST(TextImagesTest, AtTwoPixelsAUnitATextKeepsItsOneXShape) {
  testing::TempDir dir("tt-text-2x");
  platform::RunConfig c;
  c.data_dir = dir.path();
  // No boot here: only the platform's text renderer is used, and the images go to a store of the
  // test's own.
  app::Session s(c);
  ImageStore images;
  const TextImageMaker one{s.platform().text(), images}, two{s.platform().text(), images, 2};
  for (const char* text : {"Are you sure you want to exit?", "Ok", "هل تريد الخروج؟", "คุณแน่ใจหรือไม่",
                           "你确定要退出吗？", "do re mi fa sol la si do"}) {
    SCOPED_TRACE(text);
    const ImageDesc* a = images.get(_text_to_sprite(one, text, 32, kInterfaceTextStyle, 300));
    const ImageDesc* b = images.get(_text_to_sprite(two, text, 32, kInterfaceTextStyle, 300));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(std::tie(a->width, a->height, a->origin_x, a->origin_y, a->box_left, a->box_top,
                       a->box_right, a->box_bottom),
              std::tie(b->width, b->height, b->origin_x, b->origin_y, b->box_left, b->box_top,
                       b->box_right, b->box_bottom));
    ASSERT_EQ(a->mask.size(), b->mask.size());
    for (size_t i = 0; i < a->mask.size(); ++i) ASSERT_EQ(a->mask.solid(i), b->mask.solid(i)) << i;
    // Glyphs need not scale exactly, so the slack is 2 pixels plus 4% of the doubled size: for a
    // width of 300, 600 give or take 26.
    EXPECT_NEAR(b->pixelWidth(), 2 * a->width, 2 + 2 * a->width / 25);
    EXPECT_NEAR(b->pixelHeight(), 2 * a->height, 2 + 2 * a->height / 25);
    EXPECT_EQ(b->rgba.size(),
              static_cast<size_t>(b->pixelWidth()) * static_cast<size_t>(b->pixelHeight()) * 4);
  }
}

// Width: size pixels a character, on one line; height: size.
class CountingRenderer final : public TextRenderer {
 public:
  // Ignores the wrap limit and raises small sizes to kSmallest: "abcd" is 80 wide at 20, and 20
  // wide at 5 or anything below.
  void begin(std::string_view text, int size, int, int) override {
    ++begins;
    size_ = std::max(size, kSmallest);
    w_ = static_cast<int>(text.size()) * size_;
  }
  int width() const override { return w_; }
  int height() const override { return size_; }
  bool render(std::span<uint8_t> out) override {
    std::fill(out.begin(), out.end(), uint8_t{255});
    return true;
  }
  int smallestSize() const override { return kSmallest; }

  static constexpr int kSmallest = 5;
  // Counts layouts begun, which the test reads as the number of sizes tried.
  int begins = 0;

 private:
  int size_ = 0, w_ = 0;
};

// In the case that never fits, the sizes run 20, 18 and so on to 6, and the ninth try is held at
// 5, giving width 20. With max_width 0 the height limit of 10 is not applied either, so the 20
// high image stays.
TEST(TextImagesTest, ZetResizeRendersOnceWhenItFitsFreesEachMissAndStopsAtTheSmallestSize) {
  const struct {
    const char* what;
    int size, max_width, max_height;
    int renders, width;  // expected
  } cases[] = {
      {"fits at once", 20, 100, 1000, 1, 80},
      {"too wide: 20, 18, 16, 14", 20, 60, 1000, 4, 56},
      {"too high though narrow enough", 20, 1000, 15, 4, 56},
      {"never fits: down to the smallest size", 20, 4, 1000, 9, 4 * CountingRenderer::kSmallest},
      {"no width limit: once, however big", 20, 0, 10, 1, 80},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // A new renderer and store for each case, so both counts start from zero.
    CountingRenderer r;
    ImageStore images;
    const ImageId image = zet_resize({r, images}, k.size, "abcd", 0, k.max_width, k.max_height);
    EXPECT_EQ(r.begins, k.renders);
    EXPECT_EQ(images.liveCount(), 1u) << "every image too big is freed";
    ASSERT_TRUE(images.exists(image));
    EXPECT_EQ(images.get(image)->width, k.width);
  }
}

TEST(TextImagesTest, TheOriginIsTheCentreOfTheInk) {
  // Ink from column 2 to 5 and row 1 to 2 of an 8 x 4 image.
  class Margins final : public TextRenderer {
   public:
    void begin(std::string_view, int, int, int) override {}
    int width() const override { return 8; }
    int height() const override { return 4; }
    // Only alpha is set, at byte 3 of each pixel; the colour stays zero, so ink here means alpha
    // alone.
    bool render(std::span<uint8_t> out) override {
      std::fill(out.begin(), out.end(), uint8_t{0});
      for (int y = 1; y <= 2; ++y)
        for (int x = 2; x <= 5; ++x) out[size_t(y * 8 + x) * 4 + 3] = 255;
      return true;
    }
    int smallestSize() const override { return 1; }
  } r;
  ImageStore images;
  const ImageDesc* d = images.get(_text_to_sprite({r, images}, "x", 20));
  ASSERT_NE(d, nullptr);
  // Inked columns 2 to 5 span the edges 2 and 6, whose middle is 4; rows 1 to 2 span 1 and 3,
  // whose middle is 2.
  EXPECT_EQ(d->origin_x, 4);
  EXPECT_EQ(d->origin_y, 2);
  // This renderer reports 8 x 4 whatever text or size it is given, so the refusal of an empty text
  // or a zero size comes from _text_to_sprite, not from an empty layout.
  EXPECT_EQ(_text_to_sprite({r, images}, "", 20), kNoImage);
  EXPECT_EQ(_text_to_sprite({r, images}, "x", 0), kNoImage);
}

}  // namespace
}  // namespace tt::game
