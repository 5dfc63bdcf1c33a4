// Images land where their origin, frame, scale and rotation put them, look
// as tinted, and come out the same from their own texture or an atlas.
#include "tests/render/render_fixture.h"

#include <array>
#include <limits>
#include <memory>

namespace tt::testing {
namespace {

// Whether the images are packed into small atlas pages (several of them)
// before drawing, or uploaded one by one on first draw.
class ImagesTest : public RenderTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    options.atlas_size = 64;
    options.pack_new_images = GetParam();
    RenderTest::SetUp();
  }
  void pack() {
    if (GetParam()) renderer->packImages();
  }
};

TEST_P(ImagesTest, OriginFramesScaleAndRotationPlaceThePixels) {
  const ImageId strip = add(solidImage(4, 4, {kRed, kGreen, kBlue}, 2, 2));
  // Corners distinct, so a flip in either direction shows.
  const ImageId corners = add(patternImage(2, 2, [](int x, int y) {
    return std::array{kRed, kGreen, kBlue, kWhite}[static_cast<size_t>(y * 2 + x)];
  }));
  // Left half red, right half green: shows which way a rotation turns.
  const ImageId bar = add(patternImage(4, 1, [](int x, int) { return x < 2 ? kRed : kGreen; }));
  // Two of these do not fit one page.
  const ImageId big = add(solidImage(40, 30, {kGreen}));
  const ImageId big2 = add(solidImage(40, 30, {kBlue}));
  pack();
  if (GetParam()) {
    EXPECT_GE(renderer->atlasPages(), 2);
  }

  const PixelBuffer px = frame([&](Renderer& r) {
    r.drawImage({.image = strip, .frame = 1, .x = 10, .y = 10});
    r.drawImage({.image = strip, .frame = 5, .x = 20, .y = 10});  // wraps to frame 2
    r.drawImage({.image = strip, .frame = 0, .x = 4, .y = 24, .xscale = 2});
    r.drawImage({.image = corners, .x = 30, .y = 10});
    r.drawImage({.image = bar, .x = 40, .y = 20, .angle = 90});
    r.drawImage({.image = big2, .x = 58, .y = 0});
    r.drawImage({.image = big, .x = 50, .y = 28});
  });
  const Probe probes[] = {
      {8, 8, kGreen},   {11, 11, kGreen}, {7, 8, kBlack},   {12, 11, kBlack},  // frame 1 at origin
      {18, 8, kBlue},   {21, 11, kBlue},                                       // frame 2
      {0, 22, kRed},    {7, 25, kRed},    {8, 22, kBlack},                     // twice as wide
      {30, 10, kRed},   {31, 10, kGreen}, {30, 11, kBlue},  {31, 11, kWhite},  // not flipped
      {40, 19, kRed},   {40, 18, kRed},   {40, 17, kGreen}, {40, 16, kGreen},
      {41, 19, kBlack}, {40, 20, kBlack},  // turned to point up
      {50, 28, kGreen}, {63, 31, kGreen}, {49, 28, kBlack}, {58, 0, kBlue},
      {63, 27, kBlue},  {57, 0, kBlack},
  };
  expectProbes(px, probes);
}

TEST_P(ImagesTest, TintAndOpacityScaleTheColour) {
  const ImageId white = add(solidImage(4, 4, {kWhite}));
  const ImageId half = add(solidImage(4, 4, {{255, 255, 255, 128}}));
  pack();
  const PixelBuffer px = frame([&](Renderer& r) {
    r.drawImage({.image = white, .x = 0, .y = 0, .tint = kRed});
    r.drawImage({.image = white, .x = 8, .y = 0, .alpha = 0.5f});
    r.drawImage({.image = white, .x = 16, .y = 0, .tint = {0, 255, 0, 128}});
    r.drawImage({.image = half, .x = 24, .y = 0, .alpha = 0.5f});
    r.drawImage({.image = white, .x = 32, .y = 0, .alpha = 0});
    r.drawImage({.image = white, .x = 40, .y = 0, .tint = {0, 0, 255, 255}, .alpha = 4});
  });
  const Probe probes[] = {
      {1, 1, kRed},
      {9, 1, {128, 128, 128, 255}, 2},
      {17, 1, {0, 128, 0, 255}, 2},
      {25, 1, {64, 64, 64, 255}, 2},  // image alpha times draw opacity
      {33, 1, kBlack},
      {41, 1, kBlue},  // opacity above 1 counts as 1
  };
  expectProbes(px, probes);
}

TEST_P(ImagesTest, ConsecutiveDrawsOfOneTextureShareADrawCall) {
  const ImageId a = add(solidImage(4, 4, {kRed}));
  const ImageId b = add(solidImage(4, 4, {kGreen}));
  pack();
  frame([&](Renderer& r) {
    for (int i = 0; i < 8; ++i) {
      r.drawImage({.image = i % 2 ? a : b, .x = 4.0f * static_cast<float>(i)});
      r.fillRect(0, 8, 4, 12, kBlue, 1);
    }
  });
  // Packed: one atlas page holds both and the fills' white block.
  const RenderStats want = GetParam() ? RenderStats{1, 1} : RenderStats{16, 16};
  EXPECT_EQ(renderer->stats().draw_calls, want.draw_calls);
  EXPECT_EQ(renderer->stats().texture_switches, want.texture_switches);
}

// A picture drawn for a denser screen (2 pixels a unit) on a view of 2
// pixels a unit: every pixel of it shows, none blurred by scaling up, and
// it covers its size in units, with a 1x picture of the same size beside it.
TEST_P(ImagesTest, ADenserPictureShowsEachOfItsPixelsOverItsUnits) {
  ImageDesc dense = patternImage(8, 4, [](int x, int y) { return (x + y) % 2 ? kBlue : kRed; });
  dense.pixel_w = 8;
  dense.pixel_h = 4;
  dense.width = 4;
  dense.height = 2;
  const ImageId fine = add(std::move(dense));
  const ImageId plain = add(solidImage(4, 2, {kGreen}));
  pack();
  view.w = kW / 2;
  view.h = kH / 2;
  const PixelBuffer px = frame([&](Renderer& r) {
    r.drawImage({.image = fine, .x = 1, .y = 1});
    r.drawImage({.image = plain, .x = 5, .y = 1});
  });
  std::vector<Probe> probes;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) probes.push_back({2 + x, 2 + y, (x + y) % 2 ? kBlue : kRed});
  probes.push_back({10, 3, kGreen});
  probes.push_back({17, 3, kGreen});
  probes.push_back({18, 3, kBlack});
  probes.push_back({5, 6, kBlack});
  expectProbes(px, probes);
}

INSTANTIATE_TEST_SUITE_P(Textures, ImagesTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Atlas" : "Own"; });

TEST_F(RenderTest, FreedUnknownAndMalformedImagesDrawNothing) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  const ImageId gone = add(solidImage(4, 4, {kRed}));
  ImageDesc short_pixels = solidImage(4, 4, {kRed});
  short_pixels.rgba.resize(10);
  const ImageId bad = add(std::move(short_pixels));
  ImageDesc none;
  none.width = none.height = 4;
  const ImageId empty = add(std::move(none));
  frame([&](Renderer& r) { r.drawImage({.image = gone}); });  // uploaded, then freed
  store.free(gone);
  const PixelBuffer px = frame([&](Renderer& r) {
    for (ImageId id : {gone, bad, empty, ImageId{999999}, kNoImage}) r.drawImage({.image = id});
    r.drawImage({.image = bad, .x = kNan, .alpha = kNan});
  });
  const Probe probes[] = {{0, 0, kBlack}, {3, 3, kBlack}};
  expectProbes(px, probes);
  EXPECT_EQ(renderer->stats().draw_calls, 0u);
}

}  // namespace
}  // namespace tt::testing

namespace tt::testing {
namespace {

TEST_F(RenderTest, AStoreClosedUnderTheRendererIsLetGo) {
  auto other = std::make_unique<ImageStore>();
  const ImageId red = other->add(solidImage(4, 4, {kRed}));
  const ImageId canvas = renderer->createCanvas(*other, 4, 4);  // now serves `other`
  frame([&](Renderer& r) {
    r.setCanvasTarget(canvas);
    r.drawImage({.image = red});
  });
  other.reset();
  const PixelBuffer px = frame([&](Renderer& r) { r.drawImage({.image = red}); });
  const Probe probes[] = {{0, 0, kBlack}};
  expectProbes(px, probes);
  EXPECT_EQ(renderer->stats().draw_calls, 0u);
  const ImageId mine = add(solidImage(4, 4, {kGreen}));
  renderer->attachImages(&store);
  const PixelBuffer again = frame([&](Renderer& r) { r.drawImage({.image = mine}); });
  const Probe green[] = {{0, 0, kGreen}};
  expectProbes(again, green);
}

}  // namespace
}  // namespace tt::testing
