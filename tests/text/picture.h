// A rendered text image with the questions the text tests ask of its ink.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text.h"

namespace tt::testing {

inline constexpr const char* kFontsDir = TT_TEST_FONTS_DIR;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  uint8_t alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
  bool columnInked(int x) const;
  bool rowInked(int y) const;
  int inkedPixels() const;
  // Columns [first, last] holding ink, -1 when none.
  int firstInkedColumn() const;
  int lastInkedColumn() const;
};

Picture draw(TextRenderer& text, std::string_view s, int size, int style = 0, int max_width = 0);

}  // namespace tt::testing
