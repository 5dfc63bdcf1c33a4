#include "platform/text/font_text_renderer.h"

#include <algorithm>

#include "platform/text/layout.h"
#include "platform/text/rasterize.h"
#include "platform/text/utf8.h"

namespace tt::text {

namespace {

constexpr int kMaxSize = 512;  // pixels to the em; beyond is a caller's mistake

}  // namespace

FontTextRenderer::FontTextRenderer(const std::string& fonts_dir, size_t cached_layouts)
    : fonts_(fonts_dir), layouts_(cached_layouts), current_(std::make_shared<TextImage>()) {}

void FontTextRenderer::begin(std::string_view text, int size, int style, int max_width) {
  if (size > 0) size = std::clamp(size, kMinSize, kMaxSize);
  max_width = std::max(max_width, 0);
  if (auto cached = layouts_.find(text, size, style, max_width)) {
    current_ = std::move(cached);
    return;
  }
  current_ = build(text, size, style, max_width);
  layouts_.put(text, size, style, max_width, current_);
}

std::shared_ptr<const TextImage> FontTextRenderer::build(std::string_view text, int size, int style,
                                                         int max_width) {
  auto image = std::make_shared<TextImage>();
  if (text.empty() || size <= 0) return image;
  const TextStyle look = textStyle(style);
  // A halo widens the image on both sides; the letters wrap inside it.
  const int pad = look.halo ? haloRadius(size) : 0;
  const int wrap_width = max_width > 0 ? std::max(1, max_width - 2 * pad) : 0;
  const std::u32string chars = decodeUtf8(text);
  const auto chain = fonts_.chain(look.weight);
  auto draw = [&](int width) {
    Layout layout = layOut(chars, chain, size, width);
    centreLinesOnInk(layout, glyphs_);
    return rasterize(layout, look, size, glyphs_);
  };
  *image = draw(wrap_width);
  // Ink past the last advance can widen a wrapped text beyond the limit: wrap
  // again with that much less room, kept when it then fits.
  const int overhang = image->width - max_width;
  if (max_width > 0 && overhang > 0 && wrap_width - overhang >= 1) {
    TextImage narrower = draw(wrap_width - overhang);
    if (narrower.width <= max_width) *image = std::move(narrower);
  }
  return image;
}

bool FontTextRenderer::render(std::span<uint8_t> out) {
  const TextImage& image = *current_;
  if (out.size() != image.coverage.size() * 4) return false;
  for (size_t i = 0; i < image.coverage.size(); ++i) {
    uint8_t* px = &out[i * 4];
    px[0] = px[1] = px[2] = 255;
    px[3] = image.coverage[i];
  }
  return true;
}

}  // namespace tt::text
