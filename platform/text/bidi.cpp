/*
 * Finds the embedding levels of a paragraph with FriBidi and turns levels into the order in which
 * characters are shown from left to right. An even level reads left to right, an odd one right to
 * left. visualOrder() needs nothing but the levels.
 */
#include "platform/text/bidi.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

#include <fribidi.h>

namespace tt::text {

namespace {

// Nothing below Hebrew needs the bidi algorithm.
bool allLeftToRight(std::u32string_view paragraph) {
  // One character from U+0590 up, even a Chinese one, sends the whole paragraph through FriBidi.
  return std::all_of(paragraph.begin(), paragraph.end(), [](char32_t c) { return c < 0x0590; });
}

}  // namespace

std::vector<uint8_t> bidiLevels(std::u32string_view paragraph, bool* rtl_paragraph) {
  *rtl_paragraph = false;
  std::vector<uint8_t> levels(paragraph.size(), 0);
  if (paragraph.empty() || allLeftToRight(paragraph)) return levels;

  const auto n = static_cast<FriBidiStrIndex>(paragraph.size());
  // Both types hold one 32-bit code point, so the text is passed without a copy.
  const auto* chars = reinterpret_cast<const FriBidiChar*>(paragraph.data());
  std::vector<FriBidiCharType> types(paragraph.size());
  std::vector<FriBidiBracketType> brackets(paragraph.size());
  std::vector<FriBidiLevel> fribidi_levels(paragraph.size());
  fribidi_get_bidi_types(chars, n, types.data());
  fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
  // Leaves the direction to the first strong character; the call below replaces it with the
  // direction found.
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                          fribidi_levels.data()) == 0)
    return levels;  // out of memory: left to right
  *rtl_paragraph = FRIBIDI_IS_RTL(direction);
  std::transform(fribidi_levels.begin(), fribidi_levels.end(), levels.begin(),
                 [](FriBidiLevel l) { return static_cast<uint8_t>(l); });
  return levels;
}

// Entry i is the index of the character shown i-th from the left. Levels 0 1 1 2 2 first become 0
// 1 2 4 3 (level 2 reversed), then 0 3 4 2 1 (level 1 and above).
std::vector<size_t> visualOrder(const std::vector<uint8_t>& levels) {
  std::vector<size_t> order(levels.size());
  std::iota(order.begin(), order.end(), size_t{0});
  if (levels.empty()) return order;
  const uint8_t highest = *std::max_element(levels.begin(), levels.end());
  // Stays 255 when no level is odd, and the loop below then leaves the order as it is.
  uint8_t lowest_odd = 255;
  for (uint8_t l : levels)
    if (l % 2 == 1) lowest_odd = std::min(lowest_odd, l);
  // From the highest level down to the lowest odd one, reverse every stretch
  // of runs at that level or above.
  for (int level = highest; level >= lowest_odd; --level) {
    size_t i = 0;
    while (i < order.size()) {
      // Levels are looked up through `order`, because earlier passes have already moved entries.
      if (levels[order[i]] < level) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < order.size() && levels[order[end]] >= level) ++end;
      std::reverse(order.begin() + static_cast<ptrdiff_t>(i),
                   order.begin() + static_cast<ptrdiff_t>(end));
      i = end;
    }
  }
  return order;
}

}  // namespace tt::text
