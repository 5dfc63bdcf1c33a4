/*
 * Stores routines in a vector whose index is the id, with a name map leading to it. Entries are
 * appended and not removed, so an id stays valid.
 */
#include "engine/routines.h"

namespace tt {

RoutineId RoutineRegistry::add(std::string_view name, Routine routine) {
  if (name.empty() || by_name_.find(name) != by_name_.end()) return kNone;
  const auto id = static_cast<RoutineId>(routines_.size());
  routines_.emplace_back(std::string(name), std::move(routine));
  by_name_.emplace(std::string(name), id);
  return id;
}

RoutineId RoutineRegistry::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? kNone : it->second;
}

void RoutineRegistry::run(RoutineId id) const {
  if (id < 0 || id >= static_cast<RoutineId>(routines_.size())) return;
  const Routine& fn = routines_[static_cast<size_t>(id)].second;
  // Calling an empty std::function throws std::bad_function_call, so a name registered without
  // code does nothing here.
  if (fn) fn();
}

const std::string& RoutineRegistry::name(RoutineId id) const {
  static const std::string kEmpty;
  if (id < 0 || id >= static_cast<RoutineId>(routines_.size())) return kEmpty;
  return routines_[static_cast<size_t>(id)].first;
}

}  // namespace tt
