// Frames asked for exactly what the last one was are not drawn again, yet
// every read-back still finds the picture; whatever can change a picture
// without changing the draws (a canvas drawn into) makes the next frame
// drawn again.
#include "tests/render/render_fixture.h"

namespace tt::testing {
namespace {

class UnchangedFramesTest : public RenderTest {
 protected:
  static constexpr int kWinW = 80, kWinH = 40;

  // One frame as the world draws it: the frame canvas, presented plainly,
  // then an overlay in window pixels.
  void presented(const std::function<void(Renderer&)>& draw) {
    renderer->beginFrame(kWinW, kWinH, view);
    renderer->setTarget(DrawTarget::kFrameCanvas);
    renderer->clear(kBlue);
    draw(*renderer);
    renderer->setTarget(DrawTarget::kWindow);
    renderer->presentFrameCanvas();
    renderer->fillRect(0, 38, 2, 40, kGreen, 1);
    renderer->endFrame();
  }
  PixelBuffer window() {
    PixelBuffer px;
    EXPECT_TRUE(renderer->readPixels(DrawTarget::kWindow, px));
    return px;
  }
};

TEST_F(UnchangedFramesTest, AnUnchangedFrameIsNotDrawnAgainAndStillReadsBack) {
  view.port_x = 8;
  view.port_y = 4;
  const ImageId red = add(solidImage(4, 4, {kRed}));
  const auto at = [&](float x) {
    return [=](Renderer& r) { r.drawImage({.image = red, .x = x}); };
  };
  const Probe first[] = {{8, 4, kRed}, {12, 4, kBlue}, {0, 0, kBlack}, {0, 39, kGreen}};
  const Probe moved[] = {{8, 4, kBlue}, {12, 4, kRed}, {0, 0, kBlack}, {0, 39, kGreen}};

  presented(at(0));
  EXPECT_FALSE(renderer->stats().unchanged);
  expectProbes(window(), first);
  for (int i = 0; i < 3; ++i) {
    presented(at(0));
    EXPECT_TRUE(renderer->stats().unchanged);
    EXPECT_GT(renderer->stats().draw_calls, 0u);  // the figures of the picture shown
  }
  expectProbes(window(), first);  // drawn again to be read, so shown again
  EXPECT_FALSE(renderer->stats().unchanged);
  presented(at(4));
  EXPECT_FALSE(renderer->stats().unchanged);
  expectProbes(window(), moved);
}

TEST_F(UnchangedFramesTest, ACanvasDrawnIntoBetweenFramesIsShownAnew) {
  const ImageId canvas = renderer->createCanvas(store, 4, 4);
  const auto draw = [&](Renderer& r) { r.drawImage({.image = canvas}); };
  renderer->setCanvasTarget(canvas);
  renderer->clear(kRed);
  presented(draw);
  presented(draw);
  EXPECT_TRUE(renderer->stats().unchanged);
  renderer->setCanvasTarget(canvas);
  renderer->clear(kGreen);
  presented(draw);
  EXPECT_FALSE(renderer->stats().unchanged);
  const Probe probes[] = {{0, 0, kGreen}, {4, 0, kBlue}};
  expectProbes(window(), probes);
}

// After a second of frames without it the frame canvas is dropped; a
// snapshot made again copies the frame's draws so far.
TEST_F(UnchangedFramesTest, ASnapshotAfterIdleFramesCopiesTheFrame) {
  const ImageId red = add(solidImage(4, 4, {kRed}));
  for (int i = 0; i < 40; ++i) presented([&](Renderer& r) { r.drawImage({.image = red}); });
  ImageId shot = kNoImage;
  presented([&](Renderer& r) {
    r.drawImage({.image = red, .x = 8});
    shot = r.snapshotFrameCanvas(store);
  });
  EXPECT_FALSE(renderer->stats().unchanged);
  PixelBuffer px;
  ASSERT_TRUE(renderer->readCanvasPixels(shot, px));
  const Probe probes[] = {{8, 0, kRed}, {0, 0, kBlue}};
  expectProbes(px, probes);
}

}  // namespace
}  // namespace tt::testing
