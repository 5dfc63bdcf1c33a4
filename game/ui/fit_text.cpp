/*
 * Measures the text unwrapped and returns the smallest of three ratios: 300 x 40 in a 150 x 30 box
 * gives min(1, 0.5, 0.75) = 0.5.
 */
#include "game/ui/fit_text.h"

#include <algorithm>

namespace tt::game {

float fit_text_scale(TextRenderer& renderer, float max_w, float max_h, std::string_view text,
                     int size, int style) {
  if (text.empty() || max_w <= 0 || max_h <= 0) return 1;
  renderer.begin(text, size, style, 0);
  const int w = renderer.width(), h = renderer.height();
  if (w <= 0 || h <= 0) return 1;
  return std::min({1.0f, max_w / static_cast<float>(w), max_h / static_cast<float>(h)});
}

}  // namespace tt::game
