// Analytics events: one routine hands every usage report to the analytics
// service.
//
// A call passes the event name and up to four words. The words nest into a
// small JSON text: every word but the last is the key of an object inside the
// previous one, the last is the innermost (string) value; a single word is a
// key with an empty value. No words: the name alone is reported.
//
//   send_event(app, {"other", "main_menu", "action", "btn_parental"});
//     -> "other" with {"main_menu":{"action":"btn_parental"}}
//   send_event(app, {"session_numb", g.run_count});  -> {"12":""}
//
// The event catalogue (names, first-time flags) is in analytics_events.h.
#pragma once

#include "game/services/analytics_events.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace tt::game {

class App;

// One value of an event as text: texts as they are, whole numbers in plain
// decimal (7, never 7.0), truth values as "true"/"false". A text word only
// refers to the caller's characters, so a word lives within one call.
class EventWord {
 public:
  constexpr EventWord(std::string_view text) : text_(text) {}
  constexpr EventWord(const char* text)
      : text_(text ? std::string_view(text) : std::string_view()) {}
  EventWord(const std::string& text) : text_(text) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) EventWord(T number) {
    if constexpr (std::is_signed_v<T>)
      setInteger(static_cast<long long>(number));
    else
      setUnsigned(static_cast<unsigned long long>(number));
  }
  constexpr EventWord(bool truth) : text_(truth ? "true" : "false") {}
  // Whole values print as integers; anything else in shortest form.
  EventWord(double number);

  std::string_view text() const {
    return digits_len_ ? std::string_view(digits_.data(), digits_len_) : text_;
  }

 private:
  void setInteger(long long number);
  void setUnsigned(unsigned long long number);

  // Numbers are written into the word itself, so copies stay valid.
  std::string_view text_;
  std::array<char, 32> digits_{};
  uint8_t digits_len_ = 0;
};

// Reports one event: the name followed by up to four words (1 to 5 values).
// No value, or more than five, reports nothing. One debug line goes with each
// report: the name, or "name:" and the parameter text.
void send_event(App& app, std::initializer_list<EventWord> values);
void send_event(App& app, std::span<const EventWord> values);

// The parameter text for the words after the name (compact JSON, keys in the
// order given); empty when there are no words. Quotes, backslashes, control
// characters and broken UTF-8 are escaped or replaced, so it always parses.
std::string event_document(std::span<const EventWord> words);

// First encounters per installation, kept in the `metrica` map and saved to
// "metrica.json" as soon as they are set (a flag is never cleared).
//
// While `flag` is unset: sends `first`, sets the flag and saves. Then, as the
// flag's pattern says: the ordinary event instead (either-or), the ordinary
// event in any case (first-time and always), or nothing (first-time only).
void send_first_time(App& app, const FirstTimeFlag& flag, std::initializer_list<EventWord> first,
                     std::initializer_list<EventWord> ordinary = {});

// Whether `flag` is still unset in this installation.
bool is_first_time(const App& app, std::string_view flag);

// Sets and saves `flag`; true when it was unset. For callers that must mark
// the encounter before they report it.
bool claim_first_time(App& app, std::string_view flag);

}  // namespace tt::game
