/*
 * Shared helpers that turn values into debug-log text, read numbers and JSON members leniently,
 * and wrap common calls on the world. The readers answer bad input with a neutral value, 0 or an
 * empty view, so a caller that accepts that value needs no check of its own.
 */
#include "game/base/helpers.h"

#include "engine/json_depth.h"
#include "engine/number_text.h"

#include <nlohmann/json.hpp>

#include "game/base/app.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace tt::game {

namespace detail {

// Invalid UTF-8 is replaced so that logging never throws; printing recurses
// per level, so a value too deep to have been read is not printed.
std::string jsonText(const nlohmann::json& value) {
  if (!jsonDepthWithin(value)) return "(JSON nested too deep)";
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string jsonText(const nlohmann::ordered_json& value) {
  if (!jsonDepthWithin(value)) return "(JSON nested too deep)";
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// 3.0 gives "3", while 2.5 and whole numbers from 1e15 up take the second path. The finite test
// also keeps NaN and infinities away from the integer cast, which is undefined for them.
std::string numberText(double value) {
  // Whole numbers within the exact range of a double print as integers.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
    return integerText(static_cast<long long>(value));
  char buf[32];
  const auto res = shortestChars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string integerText(long long value) {
  return std::to_string(value);
}

std::string unsignedText(unsigned long long value) {
  return std::to_string(value);
}

std::string& lineBuffer() {
  // Each call returns the same string, so its text lasts only until the next user writes to it.
  static std::string line;
  return line;
}

void dlogLine(App& app, std::string_view text) {
  app.platform().debugLine(text);
  app.platform().crashLog(text);
}

}  // namespace detail

namespace {
bool isBlank(char c) {
  // Plain comparisons keep the result independent of the locale and well defined for negative char
  // values.
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
}  // namespace

// Blanks are dropped inside the text too, so "1 250" reads as 1250. Text without a digit, such as
// "inf", gives 0 before any parsing.
double f_real(std::string_view text) {
  std::string packed;
  packed.reserve(text.size());
  bool digit = false;
  for (const char c : text) {
    if (isBlank(c)) continue;
    digit = digit || isDigit(c);
    packed.push_back(c);
  }
  if (!digit) return 0;
  const char* begin = packed.data();
  const char* end = begin + packed.size();
  if (begin != end && *begin == '+') ++begin;  // the reader takes no plus sign
  double value = 0;
  const auto res = readNumber(begin, end, value);
  // A failed read and a non-finite result both become 0, so callers never receive NaN or infinity.
  if (res.ec != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

void sprite_delete_safe(App& app, ImageId image) {
  // An id whose image no longer exists is passed over, so deleting twice does no harm.
  if (app.world.images().exists(image)) app.world.images().free(image);
}

Point screen_centre(const App& app) {
  if (const ScreenDef* screen = app.world.screenDef())
    return {screen->width / 2, screen->height / 2};
  return {static_cast<float>(app.g.ref_width / 2), static_cast<float>(app.g.ref_height / 2)};
}

Entity* create_entity(App& app, float x, float y, TypeId type) {
  return app.world.create(type, x, y, -1);
}

bool is_notification(const nlohmann::json& note, std::string_view service, std::string_view event) {
  return text_member(note, "service") == service && text_member(note, "event") == event;
}

std::string_view text_member(const nlohmann::json& note, std::string_view key) {
  if (!note.is_object()) return {};
  const auto it = note.find(key);
  if (it == note.end() || !it->is_string()) return {};
  // Taken by reference, not copied: the view points into the note and must not outlive it.
  return it->get_ref<const std::string&>();
}

}  // namespace tt::game
