// The game through its three music screens on the GL renderer, navigating
// as a player does (through the freeing screen): at rest each screen draws
// in at most 8 draw calls, and the atlas pages freed on the way are reused
// rather than piling up. A dialog over the menu adds at most 6.
#include "bench/render/gl_over_headless.h"
#include "game/app/app.h"
#include "game/app/navigation.h"
#include "game/ui/dlg.h"
#include "platform/gl/hidden_context.h"
#include "platform/services/stand_ins.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace tt::testing {
namespace {

constexpr int kSettleLimit = 600;
constexpr int kRestFrames = 60;  // past the slide and the first animations
constexpr uint32_t kMaxDrawCalls = 8;

class MusicScreensDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gl::HiddenContext::get()) GTEST_SKIP() << "no display for a GL ES 2 context";
    platform::RunConfig config;
    config.system = SystemKind::kWindows;
    config.data_dir = dir_.path();
    inner_ = std::make_unique<headless::HeadlessPlatform>(config);
    for (auto& s : services::makeStandIns(inner_->files())) inner_->addService(std::move(s));
    platform_ = std::make_unique<bench::GlOverHeadless>(*inner_);
    app_ = std::make_unique<game::App>(*platform_);
    platform_->gl().attachImages(&app_->world.images());
    platform_->gl().packImages();
    app_->boot();
  }
  void TearDown() override {
    app_.reset();
    platform_.reset();
    inner_.reset();
  }

  void step() {
    inner_->beginFrame(frame_++);
    app_->world.step();
  }
  // On `screen` with no navigation left running.
  bool settle(ScreenId screen) {
    World& w = app_->world;
    const TypeId carrier = w.types().find("free_res");
    const TypeId slide = w.types().find("swap_room");
    for (int i = 0; i < kSettleLimit; ++i) {
      if (w.screen() == screen && w.pendingScreen() == kNone && w.count(carrier) == 0 &&
          w.count(slide) == 0)
        return true;
      step();
    }
    return false;
  }

  TempDir dir_{"tt-music-draw"};
  std::unique_ptr<headless::HeadlessPlatform> inner_;
  std::unique_ptr<bench::GlOverHeadless> platform_;
  std::unique_ptr<game::App> app_;
  uint64_t frame_ = 0;
};

TEST_F(MusicScreensDrawTest, EachMusicScreenAtRestTakesAtMostEightDrawCalls) {
  const game::Ids& ids = app_->ids;
  ASSERT_TRUE(settle(ids.rm_menu));
  const int boot_pages = platform_->gl().atlasPages();
  for (int round = 0; round < 2; ++round) {
    for (ScreenId room : {ids.firstRoom, ids.secondRoom, ids.thirdRoom}) {
      SCOPED_TRACE(std::string(app_->world.screens().name(room)) + ", round " +
                   std::to_string(round));
      game::room_goto_ext(*app_, room, 1, true);
      ASSERT_TRUE(settle(room));
      for (int i = 0; i < kRestFrames; ++i) step();
      EXPECT_LE(platform_->gl().stats().draw_calls, kMaxDrawCalls);
      EXPECT_GT(platform_->gl().stats().draw_calls, 0u);
      // The screen's pictures may need a page of their own, no more.
      EXPECT_LE(platform_->gl().atlasPages(), boot_pages + 1);
      game::room_goto_ext(*app_, ids.rm_menu, 0, true);
      ASSERT_TRUE(settle(ids.rm_menu));
    }
  }
}

// Every part of a dialog comes from the atlas pages the menu already draws
// from, so its draws join the menu's batches. The count alone would also
// pass for a dialog that was never drawn: its locker must darken the frame.
TEST_F(MusicScreensDrawTest, ADialogOverTheMenuAddsAtMostSixDrawCalls) {
  constexpr uint32_t kMaxDialogDrawCalls = 6;
  ASSERT_TRUE(settle(app_->ids.rm_menu));
  for (int i = 0; i < kRestFrames; ++i) step();
  const uint32_t menu = platform_->gl().stats().draw_calls;
  PixelBuffer menu_pixels;
  ASSERT_TRUE(platform_->gl().readPixels(DrawTarget::kFrameCanvas, menu_pixels));
  for (const char* kind : {"rate_us", "exit", "no_inet"}) {
    SCOPED_TRACE(kind);
    ASSERT_NE(game::open_dialog(*app_, kind), nullptr);
    for (int i = 0; i < 3; ++i) step();  // built, its images packed
    EXPECT_LE(platform_->gl().stats().draw_calls, menu + kMaxDialogDrawCalls);
    PixelBuffer pixels;
    ASSERT_TRUE(platform_->gl().readPixels(DrawTarget::kFrameCanvas, pixels));
    ASSERT_EQ(pixels.rgba.size(), menu_pixels.rgba.size());
    size_t darker = 0;
    for (size_t i = 0; i < pixels.rgba.size(); i += 4)
      darker += pixels.rgba[i] + pixels.rgba[i + 1] + pixels.rgba[i + 2] + 30 <
                menu_pixels.rgba[i] + menu_pixels.rgba[i + 1] + menu_pixels.rgba[i + 2];
    EXPECT_GT(darker, pixels.rgba.size() / 4 / 4);  // the locker, where the window is not
    game::dialog_ok(*app_);
    step();
  }
}

}  // namespace
}  // namespace tt::testing
