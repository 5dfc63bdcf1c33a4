// Canvases, presentation into the window, snapshots and blending off.
#include "tests/render/render_fixture.h"

namespace tt::testing {
namespace {

// Inner sits at (8, 8) in outer, and outer at (10, 2) in the frame, so inner's corner lands at
// (18, 10). Its blue half covers x 18 to 21, and from 22 outer's red shows. Outer's last pixel is
// (25, 17).
TEST_F(RenderTest, ACanvasDrawnIntoAnotherKeepsItsTransparentParts) {
  const ImageId inner = renderer->createCanvas(store, 8, 8);
  const ImageId outer = renderer->createCanvas(store, 16, 16);
  const PixelBuffer px = frame([&](Renderer& r) {
    r.setCanvasTarget(inner);
    r.clear(kClear);
    r.fillRect(0, 0, 4, 8, kBlue, 1);  // left half blue, right half transparent
    r.setCanvasTarget(outer);
    r.clear(kRed);
    r.drawImage({.image = inner, .x = 8, .y = 8});
    r.setTarget(DrawTarget::kFrameCanvas);
    r.drawImage({.image = outer, .x = 10, .y = 2});
    // Half of blue's 255 over black is about 128, with a tolerance of 2 for rounding. The
    // transparent half, from x = 44, leaves the black untouched.
    r.drawImage({.image = inner, .x = 40, .y = 2, .alpha = 0.5f});
  });
  const Probe probes[] = {
      {10, 2, kRed},   {25, 17, kRed},
      {18, 10, kBlue}, {21, 17, kBlue},
      {22, 10, kRed},  // inner's transparent half shows the red under it
      {26, 2, kBlack}, {40, 2, {0, 0, 128, 255}, 2},
      {44, 2, kBlack},
  };
  expectProbes(px, probes);
  PixelBuffer canvas;
  ASSERT_TRUE(renderer->readCanvasPixels(inner, canvas));
  EXPECT_EQ(canvas.width, 8);
  // Reading inner back shows that being drawn twice, once at half alpha, has not altered its own
  // pixels.
  const Probe canvas_probes[] = {{0, 0, kBlue}, {3, 7, kBlue}, {4, 0, kClear}, {7, 7, kClear}};
  expectProbes(canvas, canvas_probes);
}

TEST_F(RenderTest, DrawingACanvasIntoItselfOrAFreedCanvasDoesNothing) {
  const ImageId c = renderer->createCanvas(store, 8, 8);
  frame([&](Renderer& r) {
    r.setCanvasTarget(c);
    r.clear(kGreen);
    r.drawImage({.image = c, .x = 2});
    r.fillRect(0, 0, 2, 2, kRed, 1);
    store.free(c);  // mid-frame: pending draws go first
    // The freed canvas is still the current target here, so this fill has nowhere to go; selecting
    // it again below changes nothing.
    r.fillRect(0, 0, 8, 8, kBlue, 1);
    r.setCanvasTarget(c);
    r.clear(kBlue);
  });
  PixelBuffer px;
  EXPECT_FALSE(renderer->readCanvasPixels(c, px));
  // The red fill is the one draw that counts: the self-draw and the blue fill are dropped, and the
  // clears add no draw call.
  EXPECT_EQ(renderer->stats().draw_calls, 1u);
}

// Straight into the window's port, or through the frame canvas when the
// frame reads it back before the present: the same picture.
TEST_F(RenderTest, TheFrameCanvasIsPresentedAtItsPortWithBars) {
  view.port_x = 8;
  view.port_y = 4;
  // A single red row on top shows a vertical flip or a shift of one pixel: red must be at window y
  // = 4 and blue from y = 5.
  const ImageId rows = add(patternImage(kW, kH, [](int, int y) { return y == 0 ? kRed : kBlue; }));
  for (const bool through_canvas : {false, true}) {
    SCOPED_TRACE(through_canvas ? "through the frame canvas" : "straight into the port");
    renderer->beginFrame(80, 40, view);
    renderer->setTarget(DrawTarget::kFrameCanvas);
    renderer->drawImage({.image = rows});
    PixelBuffer canvas;
    // This read in mid-frame is what makes the renderer go through the canvas; without it the
    // image is drawn straight into the port.
    if (through_canvas) {
      ASSERT_TRUE(renderer->readPixels(DrawTarget::kFrameCanvas, canvas));
    }
    renderer->setTarget(DrawTarget::kWindow);
    renderer->presentFrameCanvas();
    // After the switch to the window, coordinates no longer include the port's offset, so this
    // fill lands in the left bar.
    renderer->fillRect(0, 38, 2, 40, kGreen, 1);  // window pixels, bottom-left
    renderer->endFrame();
    PixelBuffer px;
    ASSERT_TRUE(renderer->readPixels(DrawTarget::kWindow, px));
    ASSERT_EQ(px.width, 80);
    const Probe probes[] = {
        {0, 0, kBlack}, {7, 4, kBlack}, {8, 3, kBlack}, {72, 4, kBlack}, {8, 36, kBlack},
        {8, 4, kRed},   {71, 4, kRed},  {8, 5, kBlue},  {71, 35, kBlue}, {0, 39, kGreen},
    };
    expectProbes(px, probes);
    // The image and the fill, and the canvas's present when it is used.
    EXPECT_EQ(renderer->stats().draw_calls, through_canvas ? 3u : 2u);
  }
}

TEST_F(RenderTest, ASnapshotCopiesTheFrameCanvasPixelForPixel) {
  // Before the first frame there is nothing to copy: no image, and no
  // texture made for one.
  const size_t bytes = renderer->textureBytes();
  EXPECT_EQ(renderer->snapshotFrameCanvas(store), kNoImage);
  EXPECT_EQ(renderer->textureBytes(), bytes);

  // Partly transparent pixels on a transparent background give the frame alpha values between 0
  // and 255, so a copy that lost or blended alpha would differ.
  const ImageId half = add(solidImage(8, 8, {{255, 0, 0, 100}}));
  const PixelBuffer before = frame(
      [&](Renderer& r) {
        r.drawImage({.image = half, .x = 4, .y = 4});
        r.fillRect(20, 0, 30, 10, kGreen, 0.25f);
      },
      kClear);
  const ImageId snap = renderer->snapshotFrameCanvas(store);
  ASSERT_NE(snap, kNoImage);
  EXPECT_EQ(store.get(snap)->width, kW);
  PixelBuffer copy;
  ASSERT_TRUE(renderer->readCanvasPixels(snap, copy));
  EXPECT_EQ(copy.rgba, before.rgba);

  const PixelBuffer redrawn = frame(
      [&](Renderer& r) {
        // With blending on, the white background would show through the snapshot's transparent
        // parts. Off, each pixel is replaced, so the frame must equal the first one byte for byte.
        r.setBlending(false);
        r.drawImage({.image = snap});
      },
      kWhite);
  EXPECT_EQ(redrawn.rgba, before.rgba);
}

TEST_F(RenderTest, BlendingOffReplacesColourAndAlpha) {
  const ImageId faint = add(solidImage(4, 4, {{255, 0, 0, 64}}));
  struct Case {
    bool blending;
    Color want;
  };
  // Alpha 64 is about a quarter: blended over green it gives red 64, green 255 - 64 = 191 and full
  // alpha. Unblended, the source colour and its alpha of 64 are stored as they are.
  for (const Case& c : {Case{false, {255, 0, 0, 64}}, Case{true, {64, 191, 0, 255}}}) {
    SCOPED_TRACE(c.blending);
    const PixelBuffer px = frame(
        [&](Renderer& r) {
          r.setBlending(c.blending);
          r.drawImage({.image = faint});
        },
        kGreen);
    // The replaced pixel must match exactly, while the blended one may be off by 2 from rounding.
    // (4, 0) lies just outside the 4-pixel image and keeps the background.
    const Probe probes[] = {{0, 0, c.want, c.blending ? 2 : 0}, {4, 0, kGreen, 0}};
    expectProbes(px, probes);
  }
}

}  // namespace
}  // namespace tt::testing
