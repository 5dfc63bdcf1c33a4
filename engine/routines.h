// Free routines by name, so data (schedules, tables) can refer to code.
#pragma once

#include "engine/ids.h"

#include <functional>
#include <string>
#include <string_view>
#include "engine/string_hash.h"

#include <unordered_map>
#include <vector>

namespace tt {

class RoutineRegistry {
 public:
  using Routine = std::function<void()>;

  // Returns the id, or kNone when the name is taken.
  RoutineId add(std::string_view name, Routine routine);
  RoutineId find(std::string_view name) const;  // kNone when unknown
  // Runs the routine; an unknown id does nothing.
  void run(RoutineId id) const;
  const std::string& name(RoutineId id) const;

 private:
  std::vector<std::pair<std::string, Routine>> routines_;
  NameMap<RoutineId> by_name_;
};

}  // namespace tt
