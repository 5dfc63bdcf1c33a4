// The headless renderer counts what it is asked and makes canvases and
// snapshots as pixel-less images of the right size.
#include "platform/headless/recording_renderer.h"
#include "engine/image.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tt::headless
