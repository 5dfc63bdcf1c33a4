// Where a paragraph may wrap: after spaces, between Chinese characters (not
// before closing or after opening punctuation) and between Thai words (found
// by libthai's dictionary; between clusters, never before a mark or after a
// leading vowel, when the dictionary is missing).
#pragma once

#include <string_view>
#include <vector>

namespace tt::text {

bool isSpace(char32_t c);

// Entry i tells whether a line may start at code point i; entry 0 is false.
std::vector<bool> breakOpportunities(std::u32string_view paragraph);

}  // namespace tt::text
