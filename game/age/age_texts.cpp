#include "game/age/age_texts.h"

namespace tt::game {

AgeTexts age_texts(std::string_view language_code, const LocData& data) {
  // The key itself stands in for a text the table lacks.
  const auto text = [&](std::string_view key) {
    const std::string_view t = data.text(language_code, key);
    return t.empty() ? key : t;
  };
  return {text("age_year"),    text("age_ok"),      text("age_cancel"),
          text("age_confirm"), text("age_privacy"), text("age_message")};
}

}  // namespace tt::game
