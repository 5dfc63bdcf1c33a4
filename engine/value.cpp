#include "engine/value.h"

#include <cstdint>

namespace tt {
namespace {

// Days from 1970-01-01 to the given proleptic Gregorian date. Counts in
// 400-year eras starting on March 1st so the leap day ends each era's year.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;                                    // [0, 399]
  const int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

template <typename T>
const T* find(const ValueMap& map, std::string_view key) {
  const auto it = map.find(key);
  if (it == map.end()) return nullptr;
  return std::get_if<T>(&it->second);
}

}  // namespace

DateTime DateTime::fromCivil(int y, int mon, int d, int h, int min, int s) {
  const int64_t days = daysFromCivil(y, mon, d);
  const int64_t secs = days * 86400 + int64_t{h} * 3600 + int64_t{min} * 60 + s;
  return {static_cast<double>(secs)};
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
