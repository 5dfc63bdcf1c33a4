/*
 * Holds screen definitions in a vector indexed by id, with a name map for lookup; unknown names
 * and ids give kNone or empty text.
 */
#include "engine/screen.h"

namespace tt {

ScreenId ScreenRegistry::add(ScreenDef def) {
  if (def.name.empty() || by_name_.find(def.name) != by_name_.end()) return kNone;
  const auto id = static_cast<ScreenId>(screens_.size());
  // Must precede the move below, which empties def.name.
  by_name_.emplace(def.name, id);
  screens_.push_back(std::move(def));
  return id;
}

ScreenId ScreenRegistry::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? kNone : it->second;
}

std::string_view ScreenRegistry::name(ScreenId id) const {
  return valid(id) ? std::string_view(screens_[static_cast<size_t>(id)].name) : std::string_view();
}

}  // namespace tt
