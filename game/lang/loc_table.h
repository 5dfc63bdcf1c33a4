// The interface string table: the key list (`loc_key`, fixed order, built
// once) and the text list of the current language (`loc_val`, parallel by
// index). The app controller owns one, builds it at creation and rebuilds
// the text list after the language screen.
//
//   LocTable loc;
//   loc.zet_loc_text(app);                              // for g.current_mod
//   std::string_view t = loc.zet_get_loc_text(app, "exit");
//   ...                                                 // current_mod changed
//   loc.zet_change_loc(app);
//
// Texts are views of static storage: they stay valid for the whole run, also
// across language changes. Building or changing the language allocates
// nothing.
#pragma once

#include "game/lang/loc_data.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace tt::game {

class App;

class LocTable {
 public:
  explicit LocTable(const LocData& data = shippedLocData()) : data_(&data) {}

  // Builds the key list, then the text list for `current_mod`.
  void zet_loc_text(const App& app);
  // Builds the text list again for `current_mod`; the key list stays, so an
  // index found once stays valid.
  void zet_change_loc(const App& app);

  // The current language's text for `key`. A key the table lacks gives the
  // key itself; a key without a text in the current language gives the
  // English text. Either writes one debug line. Searches the 49 keys: for
  // building text images, not for every frame (keep the index instead).
  std::string_view zet_get_loc_text(App& app, std::string_view key) const;

  // The index of `key` in the key list, none before zet_loc_text.
  std::optional<size_t> index(std::string_view key) const;

  std::span<const std::string_view> loc_key() const { return loc_key_; }
  std::span<const std::string_view> loc_val() const { return loc_val_; }
  // The code whose texts the list holds: `current_mod` when the table has
  // that language, else the fallback ("en").
  std::string_view language() const { return language_; }

 private:
  const LocData* data_;
  std::span<const std::string_view> loc_key_;
  std::span<const std::string_view> loc_val_;
  std::string_view language_;
};

}  // namespace tt::game
