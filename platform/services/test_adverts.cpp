/*
 * Draws the test banner and the full-screen test advert from filled rectangles, lines and cached
 * text images. Both hand their labels to drawLabel(), which gets an image of the wanted size from
 * TextImage::get() and draws it tinted. The TextImage objects must be kept from frame to frame for
 * the cache to help. A hit test should use interstitialCloseButton(), as the drawing does, so that
 * the two agree.
 */
#include "platform/services/test_adverts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tt::services {
namespace {

constexpr Color kPanel = Color::rgb(0xEEF3F7);
constexpr Color kBorder = Color::rgb(0x5B6B7A);
constexpr Color kInk = Color::rgb(0x33414E);
constexpr Color kBackdrop = Color::rgb(0x26323D);
constexpr int kTextStyle = 6;  // bold rounded

int textSize(float from, int lo, int hi) {
  return std::clamp(static_cast<int>(std::lround(from)), lo, hi);
}

// Centred at (x, y), shrunk to `max_w` when wider.
void drawLabel(const ViewTarget& t, TextImage& label, int size, float x, float y, float max_w) {
  const ImageId id = label.get(t.images, t.text, size);
  if (id == kNoImage) return;
  // Labels are never enlarged: one 400 wide with 300 to fill gets 0.75. The width is above zero
  // here, as get() gives no image otherwise.
  const float scale = std::min(1.0f, max_w / static_cast<float>(label.width()));
  t.renderer.drawImage(
      {.image = id, .x = x, .y = y, .xscale = scale, .yscale = scale, .tint = kInk});
}

}  // namespace

ImageId TextImage::get(ImageStore& images, TextRenderer& text, int size) {
  // A text the renderer could not lay out is not tried again every frame.
  if (store_ == &images && size_ == size && (id_ == kNoImage || images.exists(id_))) return id_;
  // An id belongs to the store that gave it, so after a change of store the old one is not freed
  // through the new.
  if (store_ == &images) images.free(id_);
  // Store and size are noted before anything can fail, so the test above recognises a failed
  // attempt too.
  store_ = &images;
  size_ = size;
  id_ = kNoImage;
  text.begin(text_, size, kTextStyle, 0);
  width_ = text.width();
  height_ = text.height();
  if (width_ <= 0 || height_ <= 0) return kNoImage;
  ImageDesc d;
  d.width = width_;
  d.height = height_;
  // With the origin in the middle, the position given to drawImage is the label's centre.
  d.origin_x = static_cast<float>(width_) / 2;
  d.origin_y = static_cast<float>(height_) / 2;
  d.rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  if (!text.render(d.rgba)) return kNoImage;
  id_ = images.add(std::move(d));
  return id_;
}

PixelRect interstitialCloseButton(int window_w, int window_h) {
  const float side =
      std::round(std::max(40.0f, 0.09f * static_cast<float>(std::min(window_w, window_h))));
  // A 1280 x 720 window gives a side of 65 (64.8 rounded) and an inset of 16: left 1199, top 16,
  // right 1264, bottom 81.
  const float inset = std::round(side / 4);
  const auto w = static_cast<float>(window_w);
  return {w - inset - side, inset, w - inset, inset + side};
}

void drawTestBanner(const ViewTarget& t, float w, float h, TextImage& label) {
  if (w <= 0 || h <= 0) return;
  Renderer& r = t.renderer;
  r.fillRect(0, 0, w, h, kPanel, 1);
  // A banner 50 high gets a border of 2 and text of size 22.
  const float b = std::max(1.0f, std::round(h / 25));
  r.fillRect(0, 0, w, b, kBorder, 1);
  r.fillRect(0, h - b, w, h, kBorder, 1);
  r.fillRect(0, b, b, h - b, kBorder, 1);
  r.fillRect(w - b, b, w, h - b, kBorder, 1);
  drawLabel(t, label, textSize(h * 0.44f, 8, 96), w / 2, h / 2, w - 6 * b);
}

void drawTestInterstitial(const ViewTarget& t, TextImage& title, TextImage& caption) {
  Renderer& r = t.renderer;
  const auto w = static_cast<float>(t.width), h = static_cast<float>(t.height);
  r.fillRect(0, 0, w, h, kBackdrop, 1);
  r.fillRect(w * 0.08f, h * 0.18f, w * 0.92f, h * 0.82f, kPanel, 1);
  const int size = textSize(0.11f * std::min(w, h), 12, 160);
  const float max_w = w * 0.76f;
  // Title and caption sit around the window's middle by shares of the title's size, so the gap
  // grows with the text. At 1280 x 720 the size is 79, and the centres lie near 336 and 407.
  drawLabel(t, title, size, w / 2, h / 2 - 0.3f * static_cast<float>(size), max_w);
  drawLabel(t, caption, size / 2, w / 2, h / 2 + 0.6f * static_cast<float>(size), max_w);

  const PixelRect c = interstitialCloseButton(t.width, t.height);
  r.fillRect(c.left, c.top, c.right, c.bottom, kWhite, 0.92f);
  const float side = c.right - c.left, in = side * 0.3f, stroke = std::max(2.0f, side * 0.09f);
  r.drawLine(c.left + in, c.top + in, c.right - in, c.bottom - in, stroke, kBackdrop, 1);
  r.drawLine(c.left + in, c.bottom - in, c.right - in, c.top + in, stroke, kBackdrop, 1);
}

}  // namespace tt::services
