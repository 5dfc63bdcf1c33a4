/*
 * Draws a laid-out text into one 8-bit coverage image, in two walks over the glyphs. The first
 * widens the layout's box by each glyph's ink, and underlines and halo padding widen it further;
 * the image takes its size from the result. The second blends the glyphs in through a Canvas,
 * which shifts layout coordinates so that the box's top left lands on pixel 0,0. Underlines
 * follow, and the halo comes last because it is computed from the finished ink.
 */
#include "platform/text/rasterize.h"

#include <algorithm>

namespace tt::text {

namespace {

// Half-open, y down: right and bottom lie one past the last pixel, so width is right - left.
struct Box {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  void add(const Box& b) {
    left = std::min(left, b.left);
    top = std::min(top, b.top);
    right = std::max(right, b.right);
    bottom = std::max(bottom, b.bottom);
  }
};

// Two coverages over each other.
uint8_t over(uint8_t a, uint8_t b) {
  // The product is taken off so the sum stays within 255: 128 over 128 gives 256 - 64 = 192, and
  // 255 over anything stays 255.
  return static_cast<uint8_t>(a + b - a * b / 255);
}

class Canvas {
 public:
  Canvas(TextImage& image, int32_t origin_x, int32_t origin_y)
      : image_(image), ox_(origin_x), oy_(origin_y) {}

  void blit(const GlyphBitmap& g, int32_t x, int32_t y) {
    for (int32_t row = 0; row < g.height; ++row) {
      // Clipped pixel by pixel, because an image cut to kMaxImageSide can be smaller than the ink.
      const int32_t ty = oy_ + y + g.top + row;
      if (ty < 0 || ty >= image_.height) continue;
      for (int32_t col = 0; col < g.width; ++col) {
        const int32_t tx = ox_ + x + g.left + col;
        if (tx < 0 || tx >= image_.width) continue;
        uint8_t& dst = image_.coverage[static_cast<size_t>(ty) * image_.width + tx];
        dst = over(dst, g.coverage[static_cast<size_t>(row) * g.width + col]);
      }
    }
  }

  void fill(const Box& b) {
    const int32_t x0 = std::max(0, ox_ + b.left), x1 = std::min(image_.width, ox_ + b.right);
    const int32_t y0 = std::max(0, oy_ + b.top), y1 = std::min(image_.height, oy_ + b.bottom);
    for (int32_t y = y0; y < y1; ++y)
      std::fill_n(&image_.coverage[static_cast<size_t>(y) * image_.width + x0],
                  std::max(0, x1 - x0), uint8_t{255});
  }

 private:
  // Held by reference: the image must outlive the canvas and have its coverage sized before
  // anything is drawn.
  TextImage& image_;
  int32_t ox_;
  int32_t oy_;
};

std::vector<Box> underlines(const Layout& layout) {
  std::vector<Box> out;
  if (!layout.primary) return out;
  // Adding 32 before the shift rounds 64ths to the nearest pixel: 96 (1.5 pixels) becomes 128 >> 6
  // = 2.
  const int32_t thickness = (layout.primary->underlineThickness() + 32) >> 6;
  const int32_t offset = (layout.primary->underlinePosition() + 32) >> 6;
  for (const LineBox& line : layout.lines) {
    if (line.right <= line.left) continue;
    const int32_t top = line.baseline + offset - thickness / 2;
    out.push_back({line.left, top, line.right, top + thickness});
  }
  return out;
}

// The maximum of each pixel's neighbourhood of `radius`, at half strength:
// a soft glow that follows the letters.
void addHalo(TextImage& image, int32_t radius) {
  // A square maximum splits into a row pass and a column pass, so each pixel reads two short spans
  // instead of the whole square. The row pass writes to a separate buffer, which lets the column
  // pass change the image in place without feeding the glow back into itself.
  const int32_t w = image.width, h = image.height;
  std::vector<uint8_t> wide(image.coverage.size(), 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t m = 0;
      for (int32_t d = std::max(0, x - radius); d <= std::min(w - 1, x + radius); ++d)
        m = std::max(m, image.coverage[static_cast<size_t>(y) * w + d]);
      wide[static_cast<size_t>(y) * w + x] = m;
    }
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y) {
      uint8_t m = 0;
      for (int32_t d = std::max(0, y - radius); d <= std::min(h - 1, y + radius); ++d)
        m = std::max(m, wide[static_cast<size_t>(d) * w + x]);
      uint8_t& dst = image.coverage[static_cast<size_t>(y) * w + x];
      dst = over(dst, static_cast<uint8_t>(m / 2));
    }
}

}  // namespace

// One twelfth of the size but at least a pixel: 48 gives 4, 10 gives 1.
int32_t haloRadius(int size) {
  return std::max(1, size / 12);
}

TextImage rasterize(const Layout& layout, const TextStyle& style, int size, GlyphCache& glyphs) {
  TextImage image;
  if (layout.width <= 0 && layout.glyphs.empty()) return image;

  Box bounds{0, 0, layout.width, layout.height};
  for (const PlacedGlyph& p : layout.glyphs) {
    const GlyphBitmap& g = glyphs.get(*p.face, p.glyph);
    if (g.coverage.empty()) continue;
    bounds.add({p.x + g.left, p.y + g.top, p.x + g.left + g.width, p.y + g.top + g.height});
  }
  const std::vector<Box> lines = style.underline ? underlines(layout) : std::vector<Box>{};
  for (const Box& b : lines) bounds.add(b);
  const int32_t pad = style.halo ? haloRadius(size) : 0;
  bounds.left -= pad;
  bounds.top -= pad;
  bounds.right += pad;
  bounds.bottom += pad;

  // The origin stays at the top left, so the cap cuts ink at the right and bottom.
  image.width = std::min(kMaxImageSide, bounds.right - bounds.left);
  image.height = std::min(kMaxImageSide, bounds.bottom - bounds.top);
  // Ink above the line (an accent over a capital) moves the baseline down.
  image.baseline = (layout.lines.empty() ? 0 : layout.lines.front().baseline) - bounds.top;
  image.coverage.assign(static_cast<size_t>(image.width) * image.height, 0);
  Canvas canvas(image, -bounds.left, -bounds.top);
  for (const PlacedGlyph& p : layout.glyphs) canvas.blit(glyphs.get(*p.face, p.glyph), p.x, p.y);
  for (const Box& b : lines) canvas.fill(b);
  if (pad > 0) addHalo(image, pad);
  return image;
}

}  // namespace tt::text
