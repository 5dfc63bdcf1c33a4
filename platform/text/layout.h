// A text broken into lines and shaped: where each glyph's origin goes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/text/font_face.h"

namespace tt::text {

struct PlacedGlyph {
  FontFace* face = nullptr;
  uint32_t glyph = 0;
  int32_t x = 0;  // origin in whole pixels from the layout's top left
  int32_t y = 0;  // baseline, down
};

struct LineBox {
  int32_t left = 0;  // pixels
  int32_t right = 0;
  int32_t baseline = 0;
};

struct Layout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<LineBox> lines;
  int32_t width = 0;            // of the widest line, pixels
  int32_t height = 0;           // line height * lines, pixels
  FontFace* primary = nullptr;  // the chain's first face, for underlines
};

// Lays out `text` in the faces of `chain` (first face that has a character)
// at `size` pixels to the em, wrapping at `max_width` pixels (0 = no limit).
// Left-to-right paragraphs start on the left, right-to-left ones on the
// right. Sets the faces to `size`.
Layout layOut(std::u32string_view text, std::span<FontFace* const> chain, int size, int max_width);

}  // namespace tt::text
