// Small routines used all over the game: logging, comparisons, number
// parsing, safe image freeing, entity creation and notification matching.
#pragma once

#include "engine/ids.h"

#include <nlohmann/json_fwd.hpp>

#include <charconv>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

namespace tt {
class Entity;
}

namespace tt::game {

class App;

namespace detail {
std::string numberText(double value);
std::string integerText(long long value);
std::string unsignedText(unsigned long long value);
// JSON as one line; invalid UTF-8 is replaced so that logging never throws.
std::string jsonText(const nlohmann::json& value);
std::string jsonText(const nlohmann::ordered_json& value);
void dlogLine(App& app, std::string_view text);
std::string& lineBuffer();  // the game thread's, for dlogJoined

template <class T>
void appendText(std::string& line, const T& value) {
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    line.append(digits, end);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    line.append(std::string_view(value));
  } else {
    line.append(dlogText(value));
  }
}

// Numbers print without a fixed fraction (2.0 -> "2", 0.5 -> "0.5").
template <class T>
std::string dlogText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_floating_point_v<T>) {
    return numberText(static_cast<double>(value));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return integerText(value);
  } else if constexpr (std::is_integral_v<T>) {
    return unsignedText(value);
  } else if constexpr (requires { value.dump(); }) {
    return jsonText(value);
  } else {
    static_assert(std::is_convertible_v<const T&, std::string_view>,
                  "dlog takes text, numbers, "
                  "bools and JSON");
    return std::string(std::string_view(value));
  }
}

template <class A, class B>
bool sameValue(const A& a, const B& b) {
  // Texts compare by content, also when both are C strings.
  if constexpr (std::is_convertible_v<const A&, std::string_view> &&
                std::is_convertible_v<const B&, std::string_view>) {
    return std::string_view(a) == std::string_view(b);
  } else {
    return a == b;
  }
}
}  // namespace detail

// For each value, in order: one debug line with the value as text, and the
// same text appended to the crash-report log.
template <class... Ts>
void dlog(App& app, const Ts&... values) {
  (detail::dlogLine(app, detail::dlogText(values)), ...);
}

// One debug line (and crash-log line) of the values' texts side by side,
// written into a buffer kept for it: for lines on a path taken many times
// (a recorded note), where joining texts would allocate each time.
template <class... Ts>
void dlogJoined(App& app, const Ts&... values) {
  std::string& line = detail::lineBuffer();
  line.clear();
  (detail::appendText(line, values), ...);
  detail::dlogLine(app, line);
}

// True when `value` equals any candidate; false with no candidate.
template <class T, class... Cs>
bool equals_to_oneof(const T& value, const Cs&... candidates) {
  return (detail::sameValue(value, candidates) || ...);
}

// 0 when `text` holds no decimal digit; otherwise the number at the start of
// `text` once every blank is removed ("0 12" reads 12). Anything that does
// not start with a number, or is out of range, reads 0.
double f_real(std::string_view text);

// Frees the image when it exists; a freed or unknown image is ignored.
void sprite_delete_safe(App& app, ImageId image);

// The centre of the current screen's layout area (of the reference view
// when no screen runs), layout units.
struct Point {
  float x, y;
};
Point screen_centre(const App& app);

// Creates an entity of `type` at (x, y) with depth -1; nullptr for an
// unknown type.
Entity* create_entity(App& app, float x, float y, TypeId type);

// Whether a service notification has these "service" and "event" members.
// Anything malformed is simply no match.
bool is_notification(const nlohmann::json& note, std::string_view service, std::string_view event);
// The text member `key` of a notification; empty when missing or not text.
std::string_view text_member(const nlohmann::json& note, std::string_view key);

}  // namespace tt::game
