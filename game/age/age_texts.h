// The age gate's own texts: six languages have theirs, every other code
// (English included) reads English. They are not in the interface string
// table because the gate shows before any language pack matters and only
// these six are translated.
#pragma once

#include <string_view>

namespace tt::game {

struct AgeTexts {
  std::string_view year, ok, cancel, confirm, privacy, message;
};

const AgeTexts& age_texts(std::string_view language_code);

}  // namespace tt::game
