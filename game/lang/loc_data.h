// The interface texts as shipped: the translators' PO files under
// assets/strings/, compiled into the program by tools/strings_table.py.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tt::game {

// Keys and languages in table order; `texts` holds one row per language,
// each with one text per key in key order. All views are of static storage.
struct LocData {
  std::span<const std::string_view> keys;
  std::span<const std::string_view> languages;  // two-letter codes
  std::span<const std::string_view> texts;      // an empty text: none in that language
  std::string_view fallback;                    // the language of any other code

  // Row `language` (an index into `languages`); empty when out of range or
  // when `texts` is short.
  std::span<const std::string_view> row(size_t language) const {
    const size_t n = keys.size();
    if (language >= languages.size() || (language + 1) * n > texts.size()) return {};
    return texts.subspan(language * n, n);
  }
};

// The generated table: 49 keys in 19 languages, every text present (the
// build refuses a PO file that lacks one).
const LocData& shippedLocData();

}  // namespace tt::game
