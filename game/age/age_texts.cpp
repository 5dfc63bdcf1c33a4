#include "game/age/age_texts.h"

namespace tt::game {

AgeTexts age_texts(std::string_view language_code, const LocData& data) {
  const std::optional<size_t> language = data.rowOf(language_code);
  const std::span<const std::string_view> row =
      language ? data.row(*language) : std::span<const std::string_view>();
  // The key itself stands in for a text the table lacks.
  const auto text = [&](std::string_view key) {
    const std::optional<size_t> i = LocData::find(data.keys, key);
    return i && *i < row.size() && !row[*i].empty() ? row[*i] : key;
  };
  return {text("age_year"),    text("age_ok"),      text("age_cancel"),
          text("age_confirm"), text("age_privacy"), text("age_message")};
}

}  // namespace tt::game
