// A text broken into lines and shaped: where each glyph's origin goes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/text/font_face.h"
#include "platform/text/glyph_cache.h"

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
  size_t first_glyph = 0;  // the line's glyphs are [first_glyph, end_glyph) of Layout::glyphs
  size_t end_glyph = 0;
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
// Every line is centred within the widest one by its advance; right-to-left
// runs keep their order within a line. Sets the faces to `size`.
Layout layOut(std::u32string_view text, std::span<FontFace* const> chain, int size, int max_width);

// Moves each line so that its ink, not its advance, is centred in the
// layout's width: first and last letters have side bearings of their own,
// which show as a pixel or two of lean between short centred lines. Uses
// the faces at their current size, so call it right after layOut.
void centreLinesOnInk(Layout& layout, GlyphCache& glyphs);

}  // namespace tt::text
