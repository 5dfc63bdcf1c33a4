// A laid-out text as an alpha coverage image: its size is the layout's,
// grown so no ink (glyphs, underline, halo) is cut off.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text/glyph_cache.h"
#include "platform/text/layout.h"
#include "platform/text/text_style.h"

namespace tt::text {

// Neither side exceeds this; ink past it is cut.
inline constexpr int32_t kMaxImageSide = 4096;

struct TextImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> coverage;  // width * height, rows top down
  int32_t baseline = 0;           // the first line's, pixels from the top
};

// Halo width of style 5 on every side, pixels.
int32_t haloRadius(int size);

TextImage rasterize(const Layout& layout, const TextStyle& style, int size, GlyphCache& glyphs);

}  // namespace tt::text
