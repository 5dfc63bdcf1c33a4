/*
 * Finds a text by looking up its key's position in one list and reading the same position in the
 * current language's row. zet_loc_text has to run first, because it alone fills the key list;
 * until then every lookup gives back the key itself. zet_change_loc swaps just the row.
 */
#include "game/lang/loc_table.h"

#include "game/base/app.h"
#include "game/base/helpers.h"

#include <string>

namespace tt::game {

namespace {
constexpr auto find = &LocData::find;
}  // namespace

void LocTable::zet_loc_text(const App& app) {
  loc_key_ = data_->keys;
  zet_change_loc(app);
}

void LocTable::zet_change_loc(const App& app) {
  // Any code the table has no row for ("XX" while none is chosen) is English.
  const std::optional<size_t> row = data_->rowOf(app.g.current_mod);
  language_ = row ? data_->languages[*row] : data_->fallback;
  loc_val_ = row ? data_->row(*row) : std::span<const std::string_view>();
}

std::optional<size_t> LocTable::index(std::string_view key) const {
  return find(loc_key_, key);
}

std::string_view LocTable::zet_get_loc_text(App& app, std::string_view key) const {
  const std::optional<size_t> i = index(key);
  if (!i) {
    dlog(app, "loc: no key \"" + std::string(key) + "\" in the string table");
    return key;
  }
  // The size test covers a row that came back empty: with no texts at all, even index 0 goes on to
  // the fallback row.
  if (*i < loc_val_.size() && !loc_val_[*i].empty()) return loc_val_[*i];
  const std::optional<size_t> fallback = find(data_->languages, data_->fallback);
  const std::span<const std::string_view> english =
      fallback ? data_->row(*fallback) : std::span<const std::string_view>();
  dlog(app, "loc: \"" + std::string(key) + "\" has no " + std::string(language_) +
                " text; English used");
  if (*i < english.size() && !english[*i].empty()) return english[*i];
  return key;
}

}  // namespace tt::game
