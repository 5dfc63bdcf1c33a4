// JSON from outside the program (saved files, included files, notes of the
// services) read with a bound on its nesting.
//
// nlohmann's reader keeps its own stack, but printing, copying and comparing
// a value recurse once per level, so a deeply nested document from a damaged
// file or a hostile note would overflow the stack later, far from where it
// came in. A document nested deeper than the bound counts as not JSON. No
// file or note of the game comes near it.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tt {

inline constexpr int kMaxJsonDepth = 64;

// True when no array or object in `text` lies deeper than `limit` levels
// ("[[1]]" has two). Brackets inside strings do not count. Says nothing about
// whether `text` is JSON; one pass, no allocation.
bool jsonDepthWithin(std::string_view text, int limit = kMaxJsonDepth);

// The same for a value already built (json or ordered_json); iterative, so
// safe at any depth.
template <class BasicJson>
requires requires(const BasicJson& j) {
  j.is_structured();
}
bool jsonDepthWithin(const BasicJson& value, int limit = kMaxJsonDepth) {
  std::vector<std::pair<const BasicJson*, int>> open{{&value, 0}};
  while (!open.empty()) {
    const auto [node, depth] = open.back();
    open.pop_back();
    if (!node->is_structured()) continue;
    if (depth + 1 > limit) return false;
    for (const BasicJson& child : *node) open.emplace_back(&child, depth + 1);
  }
  return true;
}

// `text` as JSON, or a discarded value (is_discarded()) when it is not JSON
// or nests deeper than kMaxJsonDepth; `error`, when given, then gets the
// reason. Never throws.
nlohmann::json parseBoundedJson(std::string_view text, std::string* error = nullptr);

}  // namespace tt
