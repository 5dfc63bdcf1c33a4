/*
 * Checks a pack path by exact length, prefix and letter range, and fills a PackPath only once that
 * check has passed.
 */
#include "platform/packs/pack_path.h"

#include <algorithm>

namespace tt::packs {

std::optional<std::string_view> packCode(std::string_view path) {
  if (path.size() != kPackFolder.size() + 2 || !path.starts_with(kPackFolder)) return std::nullopt;
  const std::string_view code = path.substr(kPackFolder.size());
  if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    return std::nullopt;
  // A view into the caller's string, valid only as long as that is.
  return code;
}

std::optional<PackPath> PackPath::parse(std::string_view path) {
  if (!packCode(path)) return std::nullopt;
  PackPath p;
  // The check fixed the length at 6 + 2 = 8, exactly what text_ holds.
  std::copy(path.begin(), path.end(), p.text_.begin());
  p.size_ = path.size();
  return p;
}

}  // namespace tt::packs
