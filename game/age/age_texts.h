// The age gate's own texts, in the current language: the interface string
// table's age_* keys (every language has them; any other code reads
// English, as the table does).
#pragma once

#include "game/lang/loc_data.h"

#include <string_view>

namespace tt::game {

struct AgeTexts {
  std::string_view year, ok, cancel, confirm, privacy, message;
};

// Views of static storage. Searches the table by key: for building the
// gate's text images, not for every frame.
AgeTexts age_texts(std::string_view language_code, const LocData& data = shippedLocData());

}  // namespace tt::game
