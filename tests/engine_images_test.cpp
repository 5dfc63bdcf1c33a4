#include "tests/support/bare_world.h"

#include <gtest/gtest.h>

namespace tt {
namespace {

// A 4x4 image, two frames: frame 0 solid in its top-left 2x2, frame 1 in
// its bottom-right pixel.
ImageDesc twoFrames() {
  ImageDesc d;
  d.width = d.height = 4;
  d.frames = 2;
  d.mask = Mask(32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) d.mask.set(static_cast<size_t>(y * 4 + x), true);
  d.mask.set(16 + 15, true);
  return d;
}

TEST(ImageStoreTest, HandlesAreNeverReused) {
  ImageStore store;
  const ImageId a = store.add(twoFrames());
  store.free(a);
  store.free(a);  // twice is harmless
  store.free(kNoImage);
  const ImageId b = store.add(twoFrames());
  EXPECT_NE(a, b);
  EXPECT_FALSE(store.exists(a));
  EXPECT_TRUE(store.exists(b));
  EXPECT_EQ(store.frameCount(a), 0);
  EXPECT_EQ(store.frameCount(b), 2);
  EXPECT_EQ(store.liveCount(), 1u);
}

TEST(ImageStoreTest, BoxCoversTheSolidPixelsOfEveryFrame) {
  ImageStore store;
  const ImageDesc* d = store.get(store.add(twoFrames()));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->box_left, 0);
  EXPECT_EQ(d->box_top, 0);
  EXPECT_EQ(d->box_right, 4);
  EXPECT_EQ(d->box_bottom, 4);
  ImageDesc bad = twoFrames();
  bad.mask = Mask(3);  // wrong size: treated as a solid rectangle
  EXPECT_TRUE(ImageStore::solidAt(*store.get(store.add(bad)), 0, 3, 3));
  // From pixels: alpha decides.
  std::vector<uint8_t> rgba(2 * 1 * 4, 0);
  rgba[7] = 255;  // second pixel opaque
  const ImageDesc* px = store.get(store.addRgba(2, 1, 1, rgba));
  EXPECT_EQ(px->box_left, 1);
  EXPECT_EQ(px->box_right, 2);
}

TEST(ImageStoreTest, EntityHitTestsBoxAndExactShape) {
  testing::BareWorld w;
  struct Thing : Entity {};
  const TypeId thing = w.world.types().add<Thing>("thing");
  ScreenDef screen;
  screen.name = "rm";
  w.world.start(w.world.screens().add(screen));
  Entity* e = w.world.create(thing, 100, 100, 0);
  e->image = w.world.images().add(twoFrames());
  e->xscale = e->yscale = 10;  // covers 100..140 on both axes
  struct Case {
    float x, y;
    int frame;
    bool box, precise;
  };
  const Case cases[] = {
      {105, 105, 0, true, true},    // solid corner of frame 0
      {135, 135, 0, true, false},   // inside the box, transparent in frame 0
      {135, 135, 1, true, true},    // the solid pixel of frame 1
      {141, 120, 0, false, false},  // outside
      {99, 105, 0, false, false},
  };
  for (const Case& c : cases) {
    e->frame = static_cast<float>(c.frame);
    EXPECT_EQ(e->hit(c.x, c.y, false), c.box) << c.x << "," << c.y;
    EXPECT_EQ(e->hit(c.x, c.y, true), c.precise) << c.x << "," << c.y << " frame " << c.frame;
  }
  e->image = kNoImage;
  EXPECT_FALSE(e->hit(105, 105, false)) << "no image, no hit";
}

}  // namespace
}  // namespace tt
