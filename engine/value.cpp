/*
 * Reads typed values out of key-value maps and turns calendar dates into seconds; the getters
 * share one lookup and differ in the type they ask for.
 */
#include "engine/value.h"

#include <chrono>
#include <cstdint>

namespace tt {
namespace {

template <typename T>
const T* find(const ValueMap& map, std::string_view key) {
  const auto it = map.find(key);
  if (it == map.end()) return nullptr;
  // Null for another type too, so a bool stored under the key makes getNumber() return def.
  return std::get_if<T>(&it->second);
}

}  // namespace

DateTime DateTime::fromCivil(int y, int mon, int d, int h, int min, int s) {
  namespace c = std::chrono;
  const c::sys_days date =
      c::year{y} / c::month{static_cast<unsigned>(mon)} / c::day{static_cast<unsigned>(d)};
  // Hours past 23 carry into the next day. 1970-01-02 01:00:00 is 86400 + 3600 = 90000.
  const c::sys_seconds at = date + c::hours{h} + c::minutes{min} + c::seconds{s};
  return {static_cast<double>(at.time_since_epoch().count())};
}

double getNumber(const ValueMap& map, std::string_view key, double def) {
  const double* v = find<double>(map, key);
  return v ? *v : def;
}

std::string getText(const ValueMap& map, std::string_view key, std::string_view def) {
  const std::string* v = find<std::string>(map, key);
  return v ? *v : std::string(def);
}

bool getBool(const ValueMap& map, std::string_view key, bool def) {
  const bool* v = find<bool>(map, key);
  return v ? *v : def;
}

DateTime getDate(const ValueMap& map, std::string_view key, DateTime def) {
  const DateTime* v = find<DateTime>(map, key);
  return v ? *v : def;
}

}  // namespace tt
