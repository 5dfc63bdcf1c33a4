// The slide into a music screen and the cross-fade back, drawn from their
// snapshot's texture alone, show frame by frame what drawing the frame into
// a frame canvas of its own beside the snapshot shows, at the three window
// shapes we review, start from the screen left, and hold one texture of the
// port's size while they run, not two or three.
#include "game/base/navigation.h"
#include "platform/gl/hidden_context.h"
#include "tests/render/gl_game.h"
#include "tests/render/render_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tt::testing {
namespace {

PixelBuffer window(GlGame& g) {
  PixelBuffer px;
  EXPECT_TRUE(g.gl().readPixels(DrawTarget::kWindow, px));
  return px;
}

bool transition(GlGame& g) {
  return g.app->world.count(g.app->world.types().find("swap_room")) > 0;
}

constexpr int kRestFrames = 40;
// Mean difference per byte between the frame before a transition and its
// first, which shows the screen left as it was: the screen's own
// animations move a little between them.
constexpr double kStillScreen = 0.5;

double meanDifference(const PixelBuffer& a, const PixelBuffer& b) {
  if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 255;
  long sum = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
  return static_cast<double>(sum) / static_cast<double>(a.rgba.size());
}

struct Case {
  const char* name;
  int type;  // of transition
  bool into_music;
  // Only this close to the port's left and right edges may the pictures
  // differ: the slide's blur (20 texels and one of filtering) reads a
  // part's own edge there instead of its neighbours off the port.
  int edge;
  int min_frames;
};

TEST(TransitionTest, EachTransitionFromOneTextureLooksAsFromTwo) {
  if (!gl::HiddenContext::get()) GTEST_SKIP() << "no display for a GL ES 2 context";
  gl::GlOptions two, one;
  two.transitions_in_one_texture = false;
  // As in the window: the kept picture's texture is alive up to the change.
  one.keep_picture = two.keep_picture = true;
  GlGame a("tt-slide-one", one), b("tt-slide-two", two);
  for (GlGame* g : {&a, &b}) ASSERT_TRUE(g->settle(g->app->ids.rm_menu));
  const Case cases[] = {{"slide", 1, true, 21, 24}, {"cross-fade", 0, false, 0, 9}};
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1024, 575}, Size{2400, 1080}, Size{1024, 768}})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.w) + "x" +
                   std::to_string(size.h));
      for (GlGame* g : {&a, &b}) g->inner->resizeWindow(size.w, size.h);
      // Past a second at rest: the frame canvas is gone, the kept picture made.
      for (int i = 0; i < kRestFrames; ++i) a.step(), b.step();
      ASSERT_EQ(a.frame, b.frame);
      PixelBuffer before = window(a);  // the frame before the transition's first
      for (GlGame* g : {&a, &b})
        game::room_goto_ext(*g->app, c.into_music ? g->app->ids.firstRoom : g->app->ids.rm_menu,
                            c.type, true);
      int frames = 0;
      for (int f = 0; f < GlGame::kSettleLimit && (f < 3 || transition(a)); ++f) {
        a.step();
        const int held = a.gl().portSizedTextures();
        const PixelBuffer got = window(a);
        b.step();
        const PixelBuffer want = window(b);
        ASSERT_EQ(transition(a), transition(b));
        if (!transition(a)) {
          before = got;
          continue;
        }
        SCOPED_TRACE("frame " + std::to_string(f));
        // It starts from the screen left, not from an empty snapshot.
        if (frames++ == 0) {
          EXPECT_LT(meanDifference(got, before), kStillScreen);
        }
        EXPECT_LE(held, 1);
        EXPECT_GE(b.gl().portSizedTextures(), 2) << "the reference draws from two";
        ASSERT_EQ(got.width, size.w);
        ASSERT_EQ(got.rgba.size(), want.rgba.size());
        size_t inner = 0;
        for (size_t i = 0; i < got.rgba.size(); ++i) {
          const int d = std::abs(got.rgba[i] - want.rgba[i]);
          const int x = static_cast<int>(i / 4 % static_cast<size_t>(got.width));
          if (d != 0 && x >= c.edge && x < got.width - c.edge && inner++ == 0)
            ADD_FAILURE() << "differs at (" << x << ", " << i / 4 / static_cast<size_t>(got.width)
                          << ")";
        }
        EXPECT_LT(meanDifference(got, want), 0.25);
      }
      EXPECT_GE(frames, c.min_frames);
      for (GlGame* g : {&a, &b}) ASSERT_TRUE(g->settle(g->app->world.screen()));
    }
}

// A frame drawn straight into the window leaves the frame canvas as it was;
// a snapshot taken after it still holds that frame. A change of screen
// takes a snapshot, draws a frame, frees that frame's images and takes its
// transition's snapshot: that one holds the frame too.
TEST_F(RenderTest, ASnapshotHoldsTheLastFrameDrawnAlsoOnceItsImagesAreFreed) {
  for (const bool freed : {false, true}) {
    SCOPED_TRACE(freed ? "its image freed" : "its image kept");
    const ImageId red = add(solidImage(4, 4, {kRed}));
    const auto draw = [&](float x) {
      renderer->beginFrame(kW, kH, view);
      renderer->setTarget(DrawTarget::kFrameCanvas);
      renderer->clear(kBlue);
      renderer->drawImage({.image = red, .x = x});
      renderer->presentFrameCanvas();
      renderer->endFrame();
    };
    const auto expectRedAt = [&](ImageId shot, int x) {
      PixelBuffer px;
      ASSERT_TRUE(renderer->readCanvasPixels(shot, px));
      const Probe probes[] = {{x, 0, kRed}, {x - 8, 0, kBlue}};
      expectProbes(px, probes);
      store.free(shot);
    };
    draw(0);
    PixelBuffer first;
    ASSERT_TRUE(renderer->readPixels(DrawTarget::kFrameCanvas, first));  // through the canvas
    draw(8);
    expectRedAt(renderer->snapshotFrameCanvas(store), 8);
    draw(16);
    if (freed) store.free(red);
    expectRedAt(renderer->snapshotFrameCanvas(store), 16);
  }
}

}  // namespace
}  // namespace tt::testing
