// Right-to-left support: embedding levels of a paragraph (its direction taken
// from its first strong character) and the visual order of a line's runs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tt::text {

// One level per code point; odd levels run right to left.
std::vector<uint8_t> bidiLevels(std::u32string_view paragraph, bool* rtl_paragraph);

// Indices of `levels` (one per run, logical order) in left-to-right visual order.
std::vector<size_t> visualOrder(const std::vector<uint8_t>& levels);

}  // namespace tt::text
