#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tt {

// Transparent hash so lookups by string_view do not build a std::string.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class V>
using NameMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

}  // namespace tt
