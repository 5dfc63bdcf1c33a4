// The blur, desaturation and cut-out shaders, through their named
// parameters.
#include "tests/render/render_fixture.h"

#include <functional>
#include <utility>

namespace tt::testing {
namespace {

// Resolves the blur shader and its two parameters once per test, and builds the stripe pictures
// together with the pixels they should give.
class ShadersTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip in the base SetUp returns only from that method. Without this check the assertion
    // below would still run on a machine with no GL context.
    if (IsSkipped()) return;
    blur = Renderer::shader("blur");
    level = Renderer::shaderParam(blur, "blur_lvl");
    step = Renderer::shaderParam(blur, "pixel_size");
    ASSERT_TRUE(level.valid() && step.valid());
  }
  // A picture through the blur, drawn from a canvas so one texel is
  // 1 / its width.
  PixelBuffer blurred(const std::function<Color(int, int)>& at, float lvl) {
    // The canvas has the frame's size, so it is drawn 1:1 and one column is 1/64 of its width, the
    // value given to `pixel_size` below.
    const ImageId source = renderer->createCanvas(store, kW, kH);
    const ImageId picture = add(patternImage(kW, kH, at));
    return frame([&](Renderer& r) {
      // The picture goes into the canvas first with no shader set, then the canvas goes through
      // the blur into the frame. Setting the target back in between matters: otherwise the canvas
      // would be drawn into itself.
      r.setCanvasTarget(source);
      r.drawImage({.image = picture});
      r.setTarget(DrawTarget::kFrameCanvas);
      r.setShader(blur);
      r.setShaderParam(level, lvl);
      r.setShaderParam(step, 1.0f / kW);
      r.drawImage({.image = source});
      r.setShader(kNone);
    });
  }
  // Stripes one column (or one row) wide.
  PixelBuffer stripes(bool columns, float lvl) {
    // Odd columns or rows are white and even ones black, the same rule as in reference().
    return blurred([&](int x, int y) { return (columns ? x : y) % 2 ? kWhite : kBlack; }, lvl);
  }
  // The unblurred stripes as they should read back, opaque in every pixel, so whole buffers can be
  // compared with no tolerance.
  static PixelBuffer reference(bool columns) {
    PixelBuffer p{kW, kH, {}};
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint8_t v = (columns ? x : y) % 2 ? 255 : 0;
        p.rgba.insert(p.rgba.end(), {v, v, v, 255});
      }
    return p;
  }
  ShaderId blur = kNone;
  ShaderParam level, step;
};

// Parameters belong to one shader: "amount" resolves for the desaturation shader in a later test
// but must be invalid for the blur. An unknown shader gives kNone, and asking kNone for a
// parameter gives an invalid one.
TEST_F(ShadersTest, NamesAndParametersResolveOnceAndUnknownOnesAreNone) {
  EXPECT_EQ(Renderer::shader("desaturate"), kDesaturateShader);
  EXPECT_EQ(Renderer::shader("cutout"), kCutoutShader);
  EXPECT_EQ(Renderer::shader("glow"), kNone);
  EXPECT_FALSE(Renderer::shaderParam(blur, "amount").valid());
  EXPECT_FALSE(Renderer::shaderParam(kNone, "blur_lvl").valid());
  EXPECT_FALSE(Renderer::shaderParam(blur, "").valid());
}

TEST_F(ShadersTest, BlurLevelZeroLeavesThePictureUnchanged) {
  for (bool columns : {true, false}) EXPECT_EQ(stripes(columns, 0).rgba, reference(columns).rgba);
}

// The blur works along x only, so stripes that differ by row must come back byte for byte even at
// level 20, while column stripes average out to grey.
TEST_F(ShadersTest, BlurLevelTwentyMixesColumnsAndKeepsRows) {
  EXPECT_EQ(stripes(false, 20).rgba, reference(false).rgba);
  // Column 30 averages columns 10 to 50, of which 20 are odd and white: 255 * 20 / 41 is about
  // 124. Column 31 averages 11 to 51 with 21 white ones, about 131. The probed columns keep 20
  // neighbours on both sides, so the picture's border plays no part.
  const PixelBuffer px = stripes(true, 20);
  // 41 taps over alternating columns: 20 or 21 white ones.
  const Probe probes[] = {
      {30, 0, {124, 124, 124, 255}, 4},
      {31, 0, {130, 130, 130, 255}, 4},
      {32, 31, {124, 124, 124, 255}, 4},
      {33, 16, {130, 130, 130, 255}, 4},
  };
  expectProbes(px, probes);
}

TEST_F(ShadersTest, BlurSpreadsAColumnAsFarAsTheLevel) {
  // One white column: its peak falls as the level rises, and it reaches
  // exactly `level` columns either side.
  struct Case {
    float level;
    int peak, reach;
  };
  // The average has 2 * level + 1 equal taps, so one white column peaks at 255 divided by that:
  // 255 / 3 = 85, 255 / 7 = 36 and 255 / 41 = 6. At level 20 the checks reach columns 10 and 52,
  // still inside the 64.
  const Case cases[] = {{0, 255, 0}, {1, 85, 1}, {3, 36, 3}, {20, 6, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const PixelBuffer px = blurred([](int x, int) { return x == 31 ? kWhite : kBlack; }, c.level);
    // Reads row 0 only; the picture is the same in every row.
    auto red = [&](int x) { return int{px.rgba[static_cast<size_t>(x) * 4]}; };
    EXPECT_NEAR(red(31), c.peak, 2);
    EXPECT_GT(red(31 - c.reach), 0);
    EXPECT_GT(red(31 + c.reach), 0);
    EXPECT_EQ(red(31 - c.reach - 1), 0);
    EXPECT_EQ(red(31 + c.reach + 1), 0);
  }
}

TEST_F(ShadersTest, DesaturateTurnsColoursGrey) {
  const ImageId red = add(solidImage(4, 4, {kRed}));
  const ShaderId grey = Renderer::shader("desaturate");
  const ShaderParam amount = Renderer::shaderParam(grey, "amount");
  // The first square is drawn before `amount` is set and must be fully grey, which pins the
  // default. The later change must not reach back to it, though all three draws belong to one
  // frame.
  const PixelBuffer px = frame([&](Renderer& r) {
    r.setShader(grey);
    r.drawImage({.image = red});
    r.setShaderParam(amount, 0.5f);
    r.drawImage({.image = red, .x = 8});
    r.setShader(kNone);
    r.drawImage({.image = red, .x = 16});
  });
  // Pure red weighs 0.299, so full grey is 255 * 0.299 = 76. Half way there red is (255 + 76) / 2
  // = 166 and the other channels are 38. The last square has no shader and must match exactly.
  const Probe probes[] = {
      {0, 0, {76, 76, 76, 255}, 2}, {8, 0, {166, 38, 38, 255}, 2}, {16, 0, kRed, 0}};
  expectProbes(px, probes);
}

TEST_F(ShadersTest, CutoutIsOpaqueInsideAndFadesOverTheEdge) {
  const ShaderId cut = Renderer::shader("cutout");
  const PixelBuffer px = frame(
      [&](Renderer& r) {
        r.setShader(cut);
        // Right edge on a pixel boundary plus a half, so pixel 51's centre
        // lies 4 units (half the edge) outside.
        const std::pair<const char*, float> params[] = {
            {"left", 16}, {"top", 10}, {"right", 47.5f}, {"bottom", 24}, {"edge", 8}};
        for (const auto& [name, value] : params)
          r.setShaderParam(Renderer::shaderParam(cut, name), value);
        r.fillRect(0, 0, kW, kH, kWhite, 1);
      },
      kClear);
  // Over a transparent background, white at partial coverage reads back with its colour already
  // multiplied by alpha, so the four channels are equal.
  auto a = [](uint8_t v) { return Color{v, v, v, v}; };
  // The fade is a smooth curve, not a straight line. Pixel 49's centre lies 49.5 - 47.5 = 2
  // outside, a quarter of the edge: 1 - (3 * 0.25^2 - 2 * 0.25^3) = 0.84, times 255 is 215. Pixel
  // 47's centre falls exactly on the right side and still counts as inside.
  const Probe probes[] = {
      {30, 16, kWhite, 0}, {16, 10, kWhite, 0}, {47, 23, kWhite, 0},  // inside
      {49, 16, a(215), 3},                                            // 2 out: mostly kept
      {51, 16, a(128), 3},                                            // half the edge out
      {60, 16, kClear, 0}, {30, 0, kClear, 0},  {2, 2, kClear, 0},    // beyond the edge
  };
  expectProbes(px, probes);
}

}  // namespace
}  // namespace tt::testing
