// The interface texts as shipped: the translators' PO files under
// assets/strings/, compiled into the program by tools/strings_table.py.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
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

  // The position of `item` in `list`, none when it is not there.
  static std::optional<size_t> find(std::span<const std::string_view> list, std::string_view item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return std::nullopt;
    return static_cast<size_t>(it - list.begin());
  }
  // The row of `code`, or of the fallback language for a code the table
  // has no row for ("XX" while none is chosen); none when neither is there.
  std::optional<size_t> rowOf(std::string_view code) const {
    const std::optional<size_t> own = find(languages, code);
    return own ? own : find(languages, fallback);
  }
  // The text of `key` in `code`'s row (rowOf's); "" when there is none.
  std::string_view text(std::string_view code, std::string_view key) const {
    const std::optional<size_t> language = rowOf(code);
    const std::optional<size_t> k = find(keys, key);
    if (!language || !k) return {};
    const std::span<const std::string_view> r = row(*language);
    return *k < r.size() ? r[*k] : std::string_view();
  }
};

// The generated table: 49 keys in 19 languages, every text present (the
// build refuses a PO file that lacks one).
const LocData& shippedLocData();

}  // namespace tt::game
