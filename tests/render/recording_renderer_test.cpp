// The headless renderer counts what it is asked, makes canvases and
// snapshots as pixel-less images of the right size, and takes the pixels of
// new images at the next frame as the GL renderer does.
#include "platform/headless/recording_renderer.h"
#include "engine/image.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tt::headless {
namespace {

TEST(RecordingRendererTest, CountsDrawsAndSizesCanvases) {
  RecordingRenderer r;
  ImageStore store;
  ViewPort view;
  view.port_w = 800;
  view.port_h = 450.4f;
  const StripVertex strip[3] = {};
  r.beginFrame(1024, 575, view);
  r.drawImage({.image = 1});
  r.drawImage({.image = 1});
  r.drawImage({.image = 2});
  r.drawLine(0, 0, 1, 1, 2, kWhite, 1);
  r.drawStrip(strip);
  r.presentFrameCanvas();
  r.endFrame();
  EXPECT_EQ(r.stats().draw_calls, 6u);
  EXPECT_EQ(r.stats().texture_switches, 2u);

  const ImageDesc* canvas = store.get(r.createCanvas(store, 0, 30));
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->width, 1);
  EXPECT_EQ(canvas->height, 30);
  const ImageDesc* snap = store.get(r.snapshotFrameCanvas(store));
  ASSERT_NE(snap, nullptr);
  EXPECT_EQ(snap->width, 800);
  EXPECT_EQ(snap->height, 450);
  PixelBuffer px;
  EXPECT_FALSE(r.readPixels(DrawTarget::kWindow, px));
}

TEST(RecordingRendererTest, ReleasesThePixelsOfNewImagesAtTheNextFrame) {
  RecordingRenderer r;
  auto store = std::make_unique<ImageStore>();
  const std::vector<uint8_t> half = {0, 0, 0, 0, 9, 9, 9, 255};  // 2 x 1, right half solid
  const ImageId before = store->addRgba(2, 1, 1, half);
  r.attachImages(store.get());
  const ImageId added = store->addRgba(2, 1, 1, half);
  EXPECT_FALSE(store->get(added)->rgba.empty()) << "kept until the frame starts";
  r.beginFrame(1024, 575, {});
  for (ImageId id : {before, added}) {
    const ImageDesc* d = store->get(id);
    EXPECT_TRUE(d->rgba.empty());
    EXPECT_FALSE(ImageStore::solidAt(*d, 0, 0, 0)) << "the hit mask stays";
    EXPECT_TRUE(ImageStore::solidAt(*d, 0, 1, 0));
  }
  store.reset();  // closing the store first lets the renderer go
  r.beginFrame(1024, 575, {});
}

}  // namespace
}  // namespace tt::headless
