/*
 * Turns a list of words into a usage report for the platform's "analytics" service and records
 * first encounters. Each word carries its own text or digits; event_document nests the words after
 * the name into JSON text, and send_event passes name and text to the debug line and then to the
 * service. First-time reports go through send_event too, with their flags held in the shared
 * app.g.metrica map, which is written to storage whenever a flag is claimed.
 */
#include "game/services/analytics.h"

#include "game/base/app.h"
#include "game/base/settings.h"

#include "engine/number_text.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace tt::game {

namespace {

constexpr size_t kMaxValues = 5;  // the name and four words

// Length of the valid UTF-8 sequence at the start of `s`; 0 when broken
// (overlong forms, surrogates and values past U+10FFFF included).
size_t utf8Length(std::string_view s) {
  // Reads the first byte unchecked, so `s` must not be empty.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = byte(0);
  if (c < 0x80) return 1;
  size_t len = 0;
  // Only the second byte's range varies with the lead byte. ED A0 80 would encode the surrogate
  // U+D800: ED caps the second byte at 9F, so A0 is refused.
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below, which would otherwise run past a sequence cut off at the end
  // of the text.
  if (s.size() < len) return 0;
  if (byte(1) < lo || byte(1) > hi) return 0;
  for (size_t i = 2; i < len; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return len;
}

void appendQuoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  while (!text.empty()) {
    const unsigned char c = static_cast<unsigned char>(text.front());
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else if (c >= 0x80) {
      const size_t len = utf8Length(text);
      if (len == 0) {
        // Drops one byte only and tries again at the next, so valid text after a broken byte
        // survives; ED A0 80 gives three replacements.
        out += "\\ufffd";
        text.remove_prefix(1);
        continue;
      }
      out += text.substr(0, len);
      text.remove_prefix(len);
      continue;
    } else {
      out += static_cast<char>(c);
    }
    text.remove_prefix(1);
  }
  out += '"';
}

void saveMetrica(App& app) {
  app.storage.save(kMetricaFile, app.g.metrica);
}

}  // namespace

EventWord::EventWord(double number) {
  // Whole values within a double's exact range print as integers.
  if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.0e15) {
    setInteger(static_cast<long long>(number));
    return;
  }
  const auto res = shortestChars(digits_.data(), digits_.data() + digits_.size(), number);
  // A length of 0 makes text() fall back to text_, which is empty here, so a failed conversion
  // yields an empty word.
  digits_len_ = res.ec == std::errc() ? static_cast<uint8_t>(res.ptr - digits_.data()) : 0;
}

void EventWord::setInteger(long long number) {
  // Cannot run out of room: a 64-bit integer needs at most 20 characters, sign included, and the
  // buffer has 32.
  const auto res = std::to_chars(digits_.data(), digits_.data() + digits_.size(), number);
  digits_len_ = static_cast<uint8_t>(res.ptr - digits_.data());
}

void EventWord::setUnsigned(unsigned long long number) {
  const auto res = std::to_chars(digits_.data(), digits_.data() + digits_.size(), number);
  digits_len_ = static_cast<uint8_t>(res.ptr - digits_.data());
}

std::string event_document(std::span<const EventWord> words) {
  if (words.empty()) return {};
  std::string doc;
  doc.reserve(64);
  // A lone word is still a key, with an empty value. Three words a, b, c give two keys and the
  // value c: {"a":{"b":"c"}}, closed by two braces.
  const size_t keys = words.size() == 1 ? 1 : words.size() - 1;
  for (size_t i = 0; i < keys; ++i) {
    doc += '{';
    appendQuoted(doc, words[i].text());
    doc += ':';
  }
  appendQuoted(doc, words.size() == 1 ? std::string_view() : words.back().text());
  doc.append(keys, '}');
  return doc;
}

void send_event(App& app, std::span<const EventWord> values) {
  if (values.empty() || values.size() > kMaxValues) return;
  const std::string_view name = values.front().text();
  Platform& platform = app.platform();
  if (values.size() == 1) {
    platform.debugLine(name);
    platform.callService("analytics", "event", nlohmann::json::array({name}));
    return;
  }
  std::string doc = event_document(values.subspan(1));
  std::string line;
  line.reserve(name.size() + 1 + doc.size());
  line.append(name).append(":").append(doc);
  platform.debugLine(line);
  // The document travels as a string argument, not as a nested JSON object.
  platform.callService("analytics", "event", nlohmann::json::array({name, std::move(doc)}));
}

void send_event(App& app, std::initializer_list<EventWord> values) {
  send_event(app, std::span<const EventWord>(values.begin(), values.size()));
}

bool is_first_time(const App& app, std::string_view flag) {
  return !getBool(app.g.metrica, flag, false);
}

bool claim_first_time(App& app, std::string_view flag) {
  if (!is_first_time(app, flag)) return false;
  app.g.metrica.insert_or_assign(std::string(flag), true);
  saveMetrica(app);
  return true;
}

void send_first_time(App& app, const FirstTimeFlag& flag, std::initializer_list<EventWord> first,
                     std::initializer_list<EventWord> ordinary) {
  if (is_first_time(app, flag.key)) {
    send_event(app, first);
    // The flag is set even when `first` is empty and nothing was sent.
    claim_first_time(app, flag.key);
    if (flag.pattern != FirstTime::kFirstAndAlways) return;
  } else if (flag.pattern == FirstTime::kFirstOnly) {
    return;
  }
  send_event(app, ordinary);
}

}  // namespace tt::game
