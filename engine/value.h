// Typed values of the game's key-value maps (settings, progress, discoveries).
#pragma once

#include <compare>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tt {

// A moment in time: seconds since 1970-01-01 00:00:00 UTC, fraction allowed.
struct DateTime {
  double seconds = 0;

  DateTime plusDays(double days) const { return {seconds + days * 86400.0}; }

  // Exact UTC moment of a calendar date (proleptic Gregorian, month 1..12);
  // independent of the device's time zone.
  static DateTime fromCivil(int y, int mon, int d, int h, int min, int s);

  friend auto operator<=>(const DateTime&, const DateTime&) = default;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

using Value = std::variant<double, std::string, bool, DateTime>;
using ValueMap = std::map<std::string, Value, std::less<>>;

// Readers that give `def` when the key is missing or holds another type.
double getNumber(const ValueMap& map, std::string_view key, double def = 0);
std::string getText(const ValueMap& map, std::string_view key, std::string_view def = {});
bool getBool(const ValueMap& map, std::string_view key, bool def = false);
DateTime getDate(const ValueMap& map, std::string_view key, DateTime def = {});

}  // namespace tt
