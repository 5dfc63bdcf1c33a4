// The slide into a music screen, drawn with the frame in its snapshot's
// texture, shows frame by frame what drawing the frame into a frame canvas
// of its own beside the snapshot shows, and holds one texture of the
// port's size while it runs, not two or three.
#include "game/base/navigation.h"
#include "platform/gl/hidden_context.h"
#include "tests/render/gl_game.h"
#include "tests/render/render_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tt::testing {
namespace {

// The blur's widest reach and one texel of filtering: only this close to
// the port's left and right edges do the two ways read other columns (a
// part's own edge instead of its neighbours off the port).
constexpr int kEdge = 21;

PixelBuffer window(GlGame& g) {
  PixelBuffer px;
  EXPECT_TRUE(g.gl().readPixels(DrawTarget::kWindow, px));
  return px;
}

bool sliding(GlGame& g) {
  return g.app->world.count(g.app->world.types().find("swap_room")) > 0;
}

TEST(SlideTest, TheSlideFromOneTextureLooksAsFromTwo) {
  if (!gl::HiddenContext::get()) GTEST_SKIP() << "no display for a GL ES 2 context";
  gl::GlOptions two, one;
  two.slide_in_one_texture = false;
  // As in the window: the kept picture's texture is alive up to the slide.
  one.keep_picture = two.keep_picture = true;
  GlGame a("tt-slide-one", one), b("tt-slide-two", two);
  for (GlGame* g : {&a, &b}) {
    ASSERT_TRUE(g->settle(g->app->ids.rm_menu));
    for (int i = 0; i < 30; ++i) g->step();  // the kept picture made
  }
  ASSERT_EQ(a.frame, b.frame);
  game::room_goto_ext(*a.app, a.app->ids.firstRoom, 1, true);
  game::room_goto_ext(*b.app, b.app->ids.firstRoom, 1, true);
  int frames = 0;
  double worst_mean = 0;
  for (; frames < GlGame::kSettleLimit && (frames < 3 || sliding(a)); ++frames) {
    a.step();
    const int held = a.gl().portSizedTextures();
    const PixelBuffer got = window(a);
    b.step();
    const PixelBuffer want = window(b);
    ASSERT_EQ(sliding(a), sliding(b));
    if (!sliding(a)) continue;
    SCOPED_TRACE("slide frame " + std::to_string(frames));
    EXPECT_LE(held, 1);
    EXPECT_GE(b.gl().portSizedTextures(), 2) << "the reference draws from two";
    ASSERT_EQ(got.rgba.size(), want.rgba.size());
    long sum = 0;
    size_t inner = 0;
    for (size_t i = 0; i < got.rgba.size(); ++i) {
      const int d = std::abs(got.rgba[i] - want.rgba[i]);
      sum += d;
      const int x = static_cast<int>(i / 4 % static_cast<size_t>(got.width));
      if (d != 0 && x >= kEdge && x < got.width - kEdge && inner++ == 0)
        ADD_FAILURE() << "differs at (" << x << ", " << i / 4 / static_cast<size_t>(got.width)
                      << ")";
    }
    const double mean = static_cast<double>(sum) / static_cast<double>(got.rgba.size());
    worst_mean = std::max(worst_mean, mean);
    EXPECT_LT(mean, 0.25);
  }
  EXPECT_GT(frames, 20) << "the slide took 25 frames";
  RecordProperty("worst_mean_difference", std::to_string(worst_mean));
}

// A frame drawn straight into the window leaves the frame canvas as it was;
// a snapshot taken after it still holds that frame.
TEST_F(RenderTest, ASnapshotAfterAFrameDrawnStraightIntoTheWindowHoldsIt) {
  const ImageId red = add(solidImage(4, 4, {kRed}));
  const auto draw = [&](float x) {
    renderer->beginFrame(kW, kH, view);
    renderer->setTarget(DrawTarget::kFrameCanvas);
    renderer->clear(kBlue);
    renderer->drawImage({.image = red, .x = x});
    renderer->presentFrameCanvas();
    renderer->endFrame();
  };
  draw(0);
  PixelBuffer first;
  ASSERT_TRUE(renderer->readPixels(DrawTarget::kFrameCanvas, first));  // through the canvas
  draw(8);
  const ImageId shot = renderer->snapshotFrameCanvas(store);
  PixelBuffer px;
  ASSERT_TRUE(renderer->readCanvasPixels(shot, px));
  const Probe probes[] = {{8, 0, kRed}, {0, 0, kBlue}};
  expectProbes(px, probes);
}

}  // namespace
}  // namespace tt::testing
