// Splitting a paragraph into runs of one face, script and direction, and
// shaping a run into positioned glyphs.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <hb.h>

#include "platform/text/font_face.h"

namespace tt::text {

struct Run {
  size_t start = 0;  // code points [start, end) of the paragraph
  size_t end = 0;
  FontFace* face = nullptr;
  hb_script_t script = HB_SCRIPT_COMMON;
  uint8_t level = 0;  // odd: right to left
};

struct ShapedGlyph {
  FontFace* face = nullptr;
  uint32_t glyph = 0;
  uint32_t cluster = 0;   // first code point of its cluster, index in the context
  int32_t x_advance = 0;  // 26.6 pixels
  int32_t x_offset = 0;
  int32_t y_offset = 0;  // up
};

// Each character takes the first face of `chain` that has it; marks, joiners,
// spaces and punctuation stay with the face before them when it has them.
// A character no face has stays in the face before it (the first face at the
// start) and draws as that face's missing glyph. `chain` is not empty.
std::vector<Run> itemize(std::u32string_view paragraph, std::span<const uint8_t> levels,
                         std::span<FontFace* const> chain);

class Shaper {
 public:
  Shaper();
  ~Shaper();
  Shaper(const Shaper&) = delete;
  Shaper& operator=(const Shaper&) = delete;

  // Appends the glyphs of `run` in visual order. `context` is the text the run
  // belongs to, so joining looks past the run's ends but not past the context.
  void shape(std::u32string_view context, const Run& run, std::vector<ShapedGlyph>& out);

 private:
  hb_buffer_t* buffer_;
};

}  // namespace tt::text
