// The game through its three music screens on the GL renderer, navigating
// as a player does (through the freeing screen): at rest each screen draws
// in at most 8 draw calls, and the atlas pages freed on the way are reused
// rather than piling up. A dialog over the menu adds at most 6.
#include "game/base/navigation.h"
#include "game/ui/dlg.h"
#include "platform/gl/hidden_context.h"
#include "tests/render/gl_game.h"

#include <gtest/gtest.h>

namespace tt::testing {
namespace {

constexpr int kRestFrames = 60;  // past the slide and the first animations
constexpr uint32_t kMaxDrawCalls = 8;

class MusicScreensDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gl::HiddenContext::get()) GTEST_SKIP() << "no display for a GL ES 2 context";
    game_ = std::make_unique<GlGame>("tt-music-draw");
  }
  void TearDown() override { game_.reset(); }

  void step() { game_->step(); }
  bool settle(ScreenId screen) { return game_->settle(screen); }

  std::unique_ptr<GlGame> game_;
};

TEST_F(MusicScreensDrawTest, EachMusicScreenAtRestTakesAtMostEightDrawCalls) {
  const game::Ids& ids = game_->app->ids;
  ASSERT_TRUE(settle(ids.rm_menu));
  const int boot_pages = game_->gl().atlasPages();
  for (int round = 0; round < 2; ++round) {
    for (ScreenId room : {ids.firstRoom, ids.secondRoom, ids.thirdRoom}) {
      SCOPED_TRACE(std::string(game_->app->world.screens().name(room)) + ", round " +
                   std::to_string(round));
      game::room_goto_ext(*game_->app, room, 1, true);
      ASSERT_TRUE(settle(room));
      for (int i = 0; i < kRestFrames; ++i) step();
      EXPECT_LE(game_->gl().stats().draw_calls, kMaxDrawCalls);
      EXPECT_GT(game_->gl().stats().draw_calls, 0u);
      // The screen's pictures may need a page of their own, no more.
      EXPECT_LE(game_->gl().atlasPages(), boot_pages + 1);
      game::room_goto_ext(*game_->app, ids.rm_menu, 0, true);
      ASSERT_TRUE(settle(ids.rm_menu));
    }
  }
}

// Every part of a dialog comes from the atlas pages the menu already draws
// from, so its draws join the menu's batches. The count alone would also
// pass for a dialog that was never drawn: its locker must darken the frame.
TEST_F(MusicScreensDrawTest, ADialogOverTheMenuAddsAtMostSixDrawCalls) {
  constexpr uint32_t kMaxDialogDrawCalls = 6;
  ASSERT_TRUE(settle(game_->app->ids.rm_menu));
  for (int i = 0; i < kRestFrames; ++i) step();
  const uint32_t menu = game_->gl().stats().draw_calls;
  PixelBuffer menu_pixels;
  ASSERT_TRUE(game_->gl().readPixels(DrawTarget::kFrameCanvas, menu_pixels));
  for (const char* kind : {"rate_us", "exit", "no_inet"}) {
    SCOPED_TRACE(kind);
    ASSERT_NE(game::open_dialog(*game_->app, kind), nullptr);
    for (int i = 0; i < 3; ++i) step();  // built, its images packed
    EXPECT_LE(game_->gl().stats().draw_calls, menu + kMaxDialogDrawCalls);
    PixelBuffer pixels;
    ASSERT_TRUE(game_->gl().readPixels(DrawTarget::kFrameCanvas, pixels));
    ASSERT_EQ(pixels.rgba.size(), menu_pixels.rgba.size());
    size_t darker = 0;
    for (size_t i = 0; i < pixels.rgba.size(); i += 4)
      darker += pixels.rgba[i] + pixels.rgba[i + 1] + pixels.rgba[i + 2] + 30 <
                menu_pixels.rgba[i] + menu_pixels.rgba[i + 1] + menu_pixels.rgba[i + 2];
    EXPECT_GT(darker, pixels.rgba.size() / 4 / 4);  // the locker, where the window is not
    game::dialog_ok(*game_->app);
    step();
  }
}

}  // namespace
}  // namespace tt::testing
