// A renderer that keeps the window's picture and draws only what changed
// shows, frame after frame, what one drawing every frame whole shows: each
// kind of change (a move, an image gone or come, a frame, an opacity, a
// turn, an overlay, a strip, a move across an opaque layer that hides what
// is under it) on a scaled view with bars around the port, the window's
// buffer lost after each frame is shown.
// Edges fall on pixel centres, where the rasteriser's tie rule decides:
// every pixel is still made in the window, so those fall the same way.
#include "platform/gl/gl.h"
#include "tests/render/render_fixture.h"

#include <span>
#include <string>

namespace tt::testing {
namespace {

constexpr int kWinW = 80, kWinH = 40;

struct Sprite {
  int image = 0;  // index into the test's images
  float x = 0, y = 0;
  int frame = 0;
  float alpha = 1, angle = 0;
};
struct Scene {
  const char* change;
  std::vector<Sprite> sprites;
  float overlay_x = 0;   // window pixels
  Color strip = kGreen;  // a triangle in layout units
  bool partial = true;   // drawn only in part
  bool blend_overlay = true;
  // The background scaled up to an opaque layer drawn unblended, which
  // replaces what is under it (the clear, the bars) where it covers a
  // changed box; moved to cover only part of the port.
  float background_scale = 1, background_x = 0;
  bool still = false;  // not drawn again: the same pixels as the last frame
};

class KeptPictureTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    // Layout units at half a pixel each, the port inside bars.
    view = {0, 0, 128, 64, 8, 4, 64, 32};
  }
  void TearDown() override {
    kept.reset();
    kept_store.reset();
    RenderTest::TearDown();
  }
  void addImage(const ImageDesc& d) {
    images.push_back(add(d));
    descs.push_back(d);
  }
  // A kept-picture renderer on a store of its own holding the same images.
  void makeKept(bool blit) {
    gl::GlOptions o;
    o.keep_picture = true;
    o.blit_kept = blit;
    kept.reset();
    kept_store = std::make_unique<ImageStore>();
    for (const ImageDesc& d : descs) kept_store->add(ImageDesc(d));
    kept = std::make_unique<gl::GlRenderer>(o);
    kept->attachImages(kept_store.get());
  }
  PixelBuffer draw(gl::GlRenderer& r, const Scene& s) {
    r.beginFrame(kWinW, kWinH, view);
    r.setTarget(DrawTarget::kFrameCanvas);
    r.clear(kBlue);
    r.drawImage({.image = images[0],  // the background
                 .x = s.background_x,
                 .xscale = s.background_scale,
                 .yscale = s.background_scale});
    for (const Sprite& p : s.sprites)
      r.drawImage({.image = images[static_cast<size_t>(p.image)],
                   .frame = p.frame,
                   .x = p.x,
                   .y = p.y,
                   .angle = p.angle,
                   .alpha = p.alpha});
    const StripVertex tri[] = {{100, 40, s.strip, 1}, {120, 40, s.strip, 1}, {110, 60, s.strip, 1}};
    r.drawStrip(tri);
    r.setTarget(DrawTarget::kWindow);
    r.presentFrameCanvas();
    r.setBlending(s.blend_overlay);
    r.fillRect(s.overlay_x, 30, s.overlay_x + 6, 36, kRed, 0.5f);
    r.setBlending(true);
    r.endFrame();
    PixelBuffer px;
    EXPECT_TRUE(r.readPixels(DrawTarget::kWindow, px));
    // Shown: a window's back buffer need not keep its picture.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return px;
  }

  void expectSameAsWhole(std::span<const Scene> scenes);

  std::unique_ptr<ImageStore> kept_store;
  std::vector<ImageDesc> descs;
  std::unique_ptr<gl::GlRenderer> kept;
  std::vector<ImageId> images;
};

TEST_F(KeptPictureTest, EveryChangeShowsAsWhenDrawnWhole) {
  addImage(patternImage(128, 64, [](int x, int y) {
    return Color{static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 4), 90, 255};
  }));
  addImage(solidImage(10, 10, {kRed, kGreen, {255, 255, 0, 255}}, 5, 5));
  addImage(solidImage(6, 12, {{255, 0, 255, 200}}));
  addImage(solidImage(8, 8, {kRed, kRed, kGreen}, 4, 4));
  const Sprite a{1, 20, 20}, b{2, 111, 5};  // edges through pixel centres
  const Scene scenes[] = {
      {"first", {a, b}, 0, kGreen, false},
      // The picture is made when a second frame in a row changes.
      {"moved a little", {{1, 23, 20}, b}, 0, kGreen, false},
      {"moved far", {{1, 100, 50}, b}},
      {"moved back", {a, b}},
      {"one gone", {a}},
      {"one come", {a, b, {2, 90, 30}}},
      {"another frame", {{1, 20, 20, 2}, b}},
      {"half opaque", {{1, 20, 20, 0, 0.5f}, b}},
      {"turned", {{1, 20, 20, 0, 1, 30}, b}},
      {"overlay moved", {a, b}, 50},
      {"strip recoloured", {a, b}, 0, kRed},
      {"off the view", {{1, -40, 90}, b}},
      {"overlay not blended", {a, b}, 0, kGreen, false, false},
      // Blending back on: a change of state, drawn whole.
      {"as first", {a, b}, 0, kGreen, false},
      // Frames 0 and 1 of image 3 have the same pixels.
      {"a frame of its own", {a, b, {3, 60, 20}}},
      {"a frame with the same pixels", {a, b, {3, 60, 20, 1}}, 0, kGreen, true, true, 1, 0, true},
      {"a frame that differs", {a, b, {3, 60, 20, 2}}},
      {"background opaque, over part of the port", {a, b}, 0, kGreen, false, true, 8, 40},
      // The changed box half on the background: what is beside it shows.
      {"moved onto its edge", {{1, 42, 20}, b}, 0, kGreen, true, true, 8, 40},
      {"moved over it", {{1, 80, 20}, b}, 0, kGreen, true, true, 8, 40},
      {"moved within it", {{1, 96, 24}, b}, 0, kGreen, true, true, 8, 40},
      {"moved off it", {{1, 20, 50}, b}, 0, kGreen, true, true, 8, 40},
  };
  // Copied by blits (an ES 3 context) and by drawing (ES 2).
  for (const bool blit : {true, false}) {
    SCOPED_TRACE(blit ? "blits" : "drawn copies");
    makeKept(blit);
    expectSameAsWhole(scenes);
  }
}

void KeptPictureTest::expectSameAsWhole(std::span<const Scene> scenes) {
  for (const Scene& s : scenes) {
    SCOPED_TRACE(s.change);
    const PixelBuffer want = draw(*renderer, s);
    const PixelBuffer got = draw(*kept, s);
    if (s.partial) {
      EXPECT_LT(kept->drawnShare(), 0.5) << kept->drawnShare();
    }
    if (s.still) {
      EXPECT_EQ(kept->drawnShare(), 0) << "a frame with the same pixels drawn again";
    }
    ASSERT_EQ(got.rgba.size(), want.rgba.size());
    for (size_t i = 0; i < got.rgba.size(); i += 4)
      ASSERT_TRUE(std::equal(&got.rgba[i], &got.rgba[i] + 4, &want.rgba[i]))
          << "at (" << i / 4 % kWinW << ", " << i / 4 / kWinW << ")";
  }
}

}  // namespace
}  // namespace tt::testing
