// Images added after the boot-time packing: packed with the others at the
// next frame (or at their first draw), drawn in order from whichever page
// they landed on, their pixels released once uploaded, and their room given
// back when they are freed.
#include "tests/render/render_fixture.h"

namespace tt::testing {
namespace {

constexpr Color kYellow{255, 255, 0, 255};

class LateImagesTest : public RenderTest {
 protected:
  void SetUp() override {
    options.atlas_size = 64;
    RenderTest::SetUp();
  }
};

TEST_F(LateImagesTest, ImagesAddedAfterPackingAreDrawnFromTheAtlasInOrder) {
  const ImageId early = add(solidImage(4, 4, {kRed}));
  renderer->packImages();
  frame([&](Renderer& r) { r.drawImage({.image = early}); });

  // Two 40 x 30 pictures do not fit one 64 x 64 page with the rest.
  const ImageId green = add(solidImage(4, 4, {kGreen}));
  const ImageId blue = add(solidImage(40, 30, {kBlue}));
  const ImageId white = add(solidImage(40, 30, {kWhite}));
  ImageId mid = kNoImage;
  const PixelBuffer px = frame([&](Renderer& r) {
    r.drawImage({.image = early, .x = 0, .y = 0});
    r.drawImage({.image = white, .x = 2, .y = 0});  // over the red
    r.drawImage({.image = green, .x = 8, .y = 0});  // over the white
    r.drawImage({.image = blue, .x = 20, .y = 2});
    mid = add(solidImage(4, 4, {kYellow}));  // added while the frame is drawn
    r.drawImage({.image = mid, .x = 0, .y = 40 - 12});
  });
  EXPECT_EQ(renderer->atlasPages(), 2);
  const Probe probes[] = {
      {1, 1, kRed},   {3, 1, kWhite},  {9, 1, kGreen},   {12, 1, kWhite},
      {21, 3, kBlue}, {59, 31, kBlue}, {1, 29, kYellow}, {1, 27, kBlack},
  };
  expectProbes(px, probes);
  EXPECT_LE(renderer->stats().draw_calls, 5u);

  // Once uploaded, the store keeps everything of an image but its pixels.
  for (ImageId id : {early, green, blue, white, mid}) {
    const ImageDesc* d = store.get(id);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->rgba.empty());
    EXPECT_GT(d->box_right, 0);
  }
}

TEST_F(LateImagesTest, AnImageTooLargeForAPageGetsItsOwnTextureAndDropsItsPixels) {
  const ImageId wide = add(solidImage(80, 8, {kGreen}));
  // With its border as large as a page: no room beside the page's own
  // white block for fills.
  const ImageId full = add(solidImage(62, 62, {kBlue}));
  const PixelBuffer px = frame([&](Renderer& r) {
    r.drawImage({.image = full, .x = 0, .y = 20 - 62});
    r.drawImage({.image = wide, .x = -10, .y = 0});
  });
  const Probe probes[] = {
      {0, 0, kGreen}, {63, 7, kGreen}, {0, 8, kBlue}, {61, 19, kBlue}, {62, 19, kBlack}};
  expectProbes(px, probes);
  EXPECT_EQ(renderer->atlasPages(), 0) << "no page is left empty";
  for (ImageId id : {wide, full}) EXPECT_TRUE(store.get(id)->rgba.empty());
}

TEST_F(LateImagesTest, FreedImagesGiveTheirRoomBack) {
  // A small image that stays keeps the page alive; each round puts two
  // 60 x 14 pictures beside it (room for three) and frees them again.
  const ImageId pinned = add(solidImage(4, 4, {kRed}));
  renderer->packImages();
  const Color colours[][2] = {{kGreen, kBlue}, {kWhite, kYellow}, {kBlue, kGreen}, {kYellow, kRed}};
  for (const auto& pair : colours) {
    const ImageId top = add(solidImage(60, 14, {pair[0]}));
    const ImageId bottom = add(solidImage(60, 14, {pair[1]}));
    const PixelBuffer px = frame([&](Renderer& r) {
      r.drawImage({.image = pinned, .x = 60, .y = 28});
      r.drawImage({.image = top, .x = 0, .y = 0});
      r.drawImage({.image = bottom, .x = 0, .y = 14});
    });
    EXPECT_EQ(renderer->atlasPages(), 1) << "the freed room was not reused";
    EXPECT_EQ(renderer->stats().draw_calls, 1u);
    const Probe probes[] = {
        {0, 0, pair[0]}, {59, 13, pair[0]}, {0, 14, pair[1]}, {59, 27, pair[1]}, {61, 29, kRed}};
    expectProbes(px, probes);
    store.free(top);
    store.free(bottom);
  }
  store.free(pinned);
  EXPECT_EQ(renderer->atlasPages(), 0) << "an empty page is released";
  const ImageId after = add(solidImage(4, 4, {kGreen}));
  const PixelBuffer px = frame([&](Renderer& r) {
    r.drawImage({.image = after});
    r.fillRect(4, 0, 8, 4, kBlue, 1);
  });
  const Probe probes[] = {{0, 0, kGreen}, {5, 1, kBlue}};
  expectProbes(px, probes);
}

// An atlas page's texture is only as wide and as tall as its shelves, in
// steps of kAtlasStep. A small page grows for later images, keeping its
// pictures; a large one does not (its old texture would live on beside the
// new one while copied): what does not fit in it goes on a page of its own.
class AtlasGrowthTest : public RenderTest {};

TEST_F(AtlasGrowthTest, APageFitsItsShelvesAndOnlyASmallOneGrows) {
  constexpr size_t kStep = gl::kAtlasStep;
  const size_t fixed = 4 + size_t{kW} * kH * 4;  // the white texel, the frame canvas
  const auto page = [](size_t w, size_t h) { return w * kStep * h * kStep * 4; };
  const ImageId early = add(solidImage(4, 4, {kRed}));
  renderer->packImages();
  frame([&](Renderer& r) { r.drawImage({.image = early}); });
  EXPECT_EQ(renderer->textureBytes(), page(1, 1) + fixed);

  const ImageId tall = add(solidImage(8, 200, {kBlue}));
  frame([&](Renderer& r) { r.drawImage({.image = tall}); });
  EXPECT_EQ(renderer->atlasPages(), 1);
  EXPECT_EQ(renderer->textureBytes(), page(1, 4) + fixed) << "208 rows: four steps";

  // 602 x 502 with its border: the page grows past the size that may grow.
  const ImageId big = add(solidImage(600, 500, {kGreen}));
  frame([&](Renderer& r) { r.drawImage({.image = big}); });
  EXPECT_EQ(renderer->atlasPages(), 1);
  EXPECT_EQ(renderer->textureBytes(), page(10, 12) + fixed);

  const ImageId wide = add(solidImage(700, 10, {kWhite}));
  const PixelBuffer px = frame([&](Renderer& r) {
    r.drawImage({.image = early, .x = 0, .y = 0});
    r.drawImage({.image = tall, .x = 10, .y = 0});
    r.drawImage({.image = big, .x = 20, .y = 20});
    r.drawImage({.image = wide, .x = 20, .y = 0});
    r.fillRect(30, 12, 34, 16, kGreen, 1);  // from a page's white block
  });
  EXPECT_EQ(renderer->atlasPages(), 2);
  EXPECT_EQ(renderer->textureBytes(), page(10, 12) + page(11, 1) + fixed);
  const Probe probes[] = {{1, 1, kRed},     {3, 3, kRed},    {11, 1, kBlue},   {17, 31, kBlue},
                          {21, 1, kWhite},  {63, 9, kWhite}, {31, 13, kGreen}, {5, 5, kBlack},
                          {25, 25, kGreen}, {40, 15, kBlack}};
  expectProbes(px, probes);
}

// A frame whose pixels repeat an earlier one's (ImageDesc::frame_pixels)
// takes no cell of its own: each frame draws its own picture, and the page
// is that of the distinct frames alone.
TEST_F(AtlasGrowthTest, ARepeatedFrameIsDrawnFromItsFirstCell) {
  ImageDesc repeats = solidImage(300, 200, {kRed, kBlue});
  repeats.frames = 4;
  repeats.frame_pixels = {0, 1, 1, 0};
  const ImageId strip = add(std::move(repeats));
  const PixelBuffer px = frame([&](Renderer& r) {
    for (int f = 0; f < 4; ++f)
      r.drawImage({.image = strip, .frame = f, .x = static_cast<float>(f * 16), .y = 0});
  });
  const Probe probes[] = {{8, 8, kRed}, {24, 8, kBlue}, {40, 8, kBlue}, {60, 8, kRed}};
  expectProbes(px, probes);
  const size_t bytes = renderer->textureBytes();
  store.free(strip);  // its page goes with it
  add(solidImage(300, 200, {kRed, kBlue}));
  renderer->packImages();
  EXPECT_EQ(renderer->textureBytes(), bytes) << "the same page as the two distinct frames";
}

// A batch with a tall picture among shorter ones: the new page puts them
// beside it rather than on shelves of their own below, when that makes the
// smaller texture.
TEST_F(AtlasGrowthTest, ANewPageLaysOutItsBatchInTheSmallerWay) {
  const ImageId tall = add(solidImage(20, 300, {kBlue}));
  const ImageId wide = add(solidImage(600, 40, {kGreen}));
  const ImageId square = add(solidImage(100, 100, {kRed}));
  renderer->packImages();
  // Beside the 302-row shelf: 22 + 602 + 102 columns, in 768 x 320; below it
  // the page would be 640 x 448.
  EXPECT_EQ(renderer->textureBytes(), size_t{768} * 320 * 4 + 4);  // and the white texel
  const PixelBuffer px = frame([&](Renderer& r) {
    r.drawImage({.image = tall, .x = 0, .y = 0});
    r.drawImage({.image = wide, .x = 20, .y = 0});
    r.drawImage({.image = square, .x = 30, .y = 10});
  });
  const Probe probes[] = {{5, 5, kBlue}, {25, 5, kGreen}, {35, 20, kRed}, {62, 30, kRed}};
  expectProbes(px, probes);
}

// Three wide pictures: side by side they make a 1536 x 128 texture, one
// above another on a narrower page a smaller one.
TEST_F(AtlasGrowthTest, ANewPageIsAsNarrowAsMakesItsTextureSmallest) {
  const Color colours[] = {kRed, kGreen, kBlue};
  ImageId wide[3];
  for (int i = 0; i < 3; ++i) wide[i] = add(solidImage(500, 100, {colours[i]}));
  renderer->packImages();
  EXPECT_EQ(renderer->textureBytes(), size_t{512} * 320 * 4 + 4);
  const PixelBuffer px = frame([&](Renderer& r) {
    for (int i = 0; i < 3; ++i)
      r.drawImage({.image = wide[i], .x = 0, .y = static_cast<float>(i * 10)});
  });
  const Probe probes[] = {{5, 5, kRed}, {60, 15, kGreen}, {5, 25, kBlue}, {63, 31, kBlue}};
  expectProbes(px, probes);
}

// A strip far taller than the rest of its batch goes on a page of its own
// size, the rest on a page as low as they are: together they would leave
// most of the strip's 902-row shelf empty.
TEST_F(AtlasGrowthTest, AStripFarTallerThanItsBatchGetsAPageOfItsOwn) {
  const ImageId strip = add(solidImage(20, 900, {kBlue}));
  const ImageId wide = add(solidImage(1500, 40, {kGreen}));
  const ImageId square = add(solidImage(100, 100, {kRed}));
  renderer->packImages();
  EXPECT_EQ(renderer->atlasPages(), 2);
  // 64 x 960 for the strip under its page's white block; 1664 x 128 for the
  // wide one beside the square. Together: 1664 x 960.
  EXPECT_EQ(renderer->textureBytes(), (size_t{64} * 960 + size_t{1664} * 128) * 4 + 4);
  const PixelBuffer px = frame([&](Renderer& r) {
    r.drawImage({.image = strip, .x = 0, .y = 0});
    r.drawImage({.image = wide, .x = 20, .y = 0});
    r.drawImage({.image = square, .x = 30, .y = 10});
    r.fillRect(44, 22, 48, 26, kWhite, 1);  // from a page's white block
  });
  const Probe probes[] = {{5, 5, kBlue},  {19, 30, kBlue}, {25, 5, kGreen},
                          {35, 20, kRed}, {62, 30, kRed},  {46, 24, kWhite}};
  expectProbes(px, probes);
}

}  // namespace
}  // namespace tt::testing
