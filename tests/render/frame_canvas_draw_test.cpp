// The frame canvas drawn into the window anywhere and faded, as a
// transition presents it.
#include "tests/render/render_fixture.h"

namespace tt::testing {
namespace {

TEST_F(RenderTest, TheFrameCanvasIsDrawnAtAnyWindowPixelWithAnOpacity) {
  // Top row red; below it the left half green, the right half blue.
  const ImageId pattern = add(patternImage(kW, kH, [](int x, int y) {
    if (y == 0) return kRed;
    return x < kW / 2 ? kGreen : kBlue;
  }));
  renderer->beginFrame(128, 40, view);  // the test window's width
  renderer->setTarget(DrawTarget::kFrameCanvas);
  renderer->drawImage({.image = pattern});
  renderer->setTarget(DrawTarget::kWindow);
  renderer->drawFrameCanvas(-32, 4, 1);  // half of it off the left edge
  renderer->drawFrameCanvas(70, 4, 0.5f);
  renderer->endFrame();
  PixelBuffer px;
  ASSERT_TRUE(renderer->readPixels(DrawTarget::kWindow, px));
  const Probe probes[] = {
      {0, 4, kRed},
      {0, 5, kBlue},
      {31, 35, kBlue},
      {32, 5, kBlack},
      {0, 3, kBlack},
      {69, 5, kBlack},
      {70, 36, kBlack},
      {70, 4, {128, 0, 0, 255}, 2},
      {70, 5, {0, 128, 0, 255}, 2},
      {101, 35, {0, 128, 0, 255}, 2},
      {102, 5, {0, 0, 128, 255}, 2},
      {127, 35, {0, 0, 128, 255}, 2},
  };
  expectProbes(px, probes);
}

}  // namespace
}  // namespace tt::testing
