// Filled rectangles, thick lines and strips with colour per corner.
#include "tests/render/render_fixture.h"

namespace tt::testing {
namespace {

// White of opacity 0 to 1 over the black background gives a grey ramp, which shows the opacity
// directly.
TEST_F(RenderTest, StripInterpolatesOpacityBetweenCorners) {
  const StripVertex strip[] = {
      {0, 0, kWhite, 0}, {0, kH, kWhite, 0}, {kW, 0, kWhite, 1}, {kW, kH, kWhite, 1}};
  const PixelBuffer px = frame([&](Renderer& r) { r.drawStrip(strip); });
  auto grey = [](int x) {
    // Opacity is sampled at the pixel's centre: column 16 gives 16.5 / 64 * 255 = 65.7, rounded to
    // 66.
    const auto v = static_cast<uint8_t>((static_cast<float>(x) + 0.5f) / kW * 255 + 0.5f);
    return Color{v, v, v, 255};
  };
  const Probe probes[] = {
      {0, 0, grey(0), 2},    {16, 5, grey(16), 2},  {32, 31, grey(32), 2},
      {48, 12, grey(48), 2}, {63, 20, grey(63), 2},
  };
  expectProbes(px, probes);
}

TEST_F(RenderTest, StripColoursBlendAcrossTheTriangle) {
  const StripVertex strip[] = {
      {0, 0, kRed, 1}, {0, kH, kRed, 1}, {kW, 0, kBlue, 1}, {kW, kH, kBlue, 1}};
  const PixelBuffer px = frame([&](Renderer& r) { r.drawStrip(strip); });
  // Column 0's centre is already 0.5 / 64 of the way to blue, which is 2 of 255, hence 253 red
  // rather than 255.
  const Probe probes[] = {{0, 16, {253, 0, 2, 255}, 2}, {32, 16, {127, 0, 128, 255}, 2}};
  expectProbes(px, probes);
}

TEST_F(RenderTest, RectanglesAndLinesCoverTheirArea) {
  // A rectangle's far edge is left out, so 2 to 6 fills pixels 2 to 5. A line's thickness is
  // centred on it: 4 around y = 10 covers rows 8 to 11, and 2 around x = 50 covers columns 49 and
  // 50.
  const PixelBuffer px = frame([&](Renderer& r) {
    r.fillRect(2, 2, 6, 6, kRed, 1);
    r.fillRect(14, 6, 10, 2, kGreen, 1);  // corners in either order
    r.drawLine(20, 10, 40, 10, 4, kBlue, 1);
    r.drawLine(50, 2, 50, 20, 2, kWhite, 0.5f);
    r.drawLine(0, 30, 0, 30, 4, kRed, 1);  // no length: nothing
  });
  const Probe probes[] = {
      {2, 2, kRed},
      {5, 5, kRed},
      {6, 6, kBlack},
      {10, 2, kGreen},
      {13, 5, kGreen},
      {20, 8, kBlue},
      {39, 11, kBlue},
      {20, 7, kBlack},
      {40, 10, kBlack},
      {20, 12, kBlack},
      {49, 2, {128, 128, 128, 255}, 2},
      {50, 19, {128, 128, 128, 255}, 2},
      {51, 2, kBlack},
      {0, 30, kBlack},
  };
  expectProbes(px, probes);
  // Rectangles and lines of different colours and opacities must share one batch.
  EXPECT_EQ(renderer->stats().draw_calls, 1u);
}

}  // namespace
}  // namespace tt::testing
