// A GL renderer on the test context with a 1:1 frame canvas, and probes of
// the pixels it drew.
#pragma once

#include "engine/image.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/hidden_context.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace tt::testing {

// One expected pixel of a read-back. The tolerance applies to red, green, blue and alpha
// separately: the default of 1 lets each be off by a rounding step, 0 demands the exact colour.
struct Probe {
  int x, y;
  Color want;
  int tolerance = 1;  // per channel
};

// A probe outside the buffer ends this function at once, because reading it would run past the
// pixels; the calling test still goes on. A wrong colour is only recorded, so the remaining probes
// are compared too.
inline void expectProbes(const PixelBuffer& px, std::span<const Probe> probes) {
  for (const Probe& p : probes) {
    ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < px.width && p.y < px.height) << p.x << "," << p.y;
    // Rows are stored one after another at 4 bytes a pixel: in a buffer 64 wide, (2, 1) starts at
    // byte (64 + 2) * 4 = 264.
    const uint8_t* got = &px.rgba[(static_cast<size_t>(p.y) * static_cast<size_t>(px.width) +
                                   static_cast<size_t>(p.x)) *
                                  4];
    const int want[4] = {p.want.r, p.want.g, p.want.b, p.want.a};
    bool close = true;
    for (int c = 0; c < 4; ++c) close = close && std::abs(got[c] - want[c]) <= p.tolerance;
    EXPECT_TRUE(close) << "at (" << p.x << ", " << p.y << "): got " << int{got[0]} << " "
                       << int{got[1]} << " " << int{got[2]} << " " << int{got[3]} << ", want "
                       << want[0] << " " << want[1] << " " << want[2] << " " << want[3];
  }
}

// Solid frames of one colour each, frames left to right.
inline ImageDesc solidImage(int w, int h, std::vector<Color> frames, float ox = 0, float oy = 0) {
  ImageDesc d;
  d.width = w;
  d.height = h;
  d.frames = static_cast<int>(frames.size());
  d.origin_x = ox;
  d.origin_y = oy;
  // Each frame's pixels are appended whole before the next frame's: two 4 x 4 frames make 128
  // bytes, the second starting at byte 64.
  for (Color c : frames)
    for (int i = 0; i < w * h; ++i) d.rgba.insert(d.rgba.end(), {c.r, c.g, c.b, c.a});
  return d;
}

// One frame from a pixel function.
inline ImageDesc patternImage(int w, int h, const std::function<Color(int, int)>& at) {
  ImageDesc d;
  d.width = w;
  d.height = h;
  // Rows run in the outer loop, so the bytes come out in the row order that expectProbes reads.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color c = at(x, y);
      d.rgba.insert(d.rgba.end(), {c.r, c.g, c.b, c.a});
    }
  return d;
}

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kW = 64, kH = 32;

  // `options` is read here, so a test class that changes it must do so before calling this. The
  // skip leaves only this method; an override that continues afterwards has to check IsSkipped()
  // itself.
  void SetUp() override {
    if (!gl::HiddenContext::get()) GTEST_SKIP() << "no display for a GL ES 2 context";
    renderer = std::make_unique<gl::GlRenderer>(options);
    ASSERT_TRUE(renderer->ok()) << renderer->errors();
    renderer->attachImages(&store);
    view.w = view.port_w = kW;
    view.h = view.port_h = kH;
  }
  // The renderer was given a pointer to `store`, so it goes first, while the store still exists.
  void TearDown() override { renderer.reset(); }

  // One frame drawn into the frame canvas over `background`; its pixels.
  PixelBuffer frame(const std::function<void(Renderer&)>& draw, Color background = kBlack,
                    int window_w = kW, int window_h = kH) {
    renderer->beginFrame(window_w, window_h, view);
    renderer->setTarget(DrawTarget::kFrameCanvas);
    renderer->clear(background);
    draw(*renderer);
    renderer->endFrame();
    PixelBuffer px;
    EXPECT_TRUE(renderer->readPixels(DrawTarget::kFrameCanvas, px));
    return px;
  }

  ImageId add(ImageDesc d) { return store.add(std::move(d)); }

  gl::GlOptions options;
  ImageStore store;
  std::unique_ptr<gl::GlRenderer> renderer;
  ViewPort view;
};

inline constexpr Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
inline constexpr Color kClear{0, 0, 0, 0};

}  // namespace tt::testing
