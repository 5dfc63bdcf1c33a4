// Screens (rooms): a named layout with entities placed on it.
//
// Entering a screen creates its placed entities (create handlers run as each
// is made), then runs its creation step, then every entity's screen-start
// handler. A persistent screen keeps its entities when left and gets them
// back, untouched, when entered again.
#pragma once

#include "engine/color.h"
#include "engine/ids.h"
#include "engine/string_hash.h"

#include <functional>
#include <string>
#include <vector>

namespace tt {

struct Placement {
  TypeId type = kNone;
  float x = 0, y = 0;
  int depth = 0;
};

struct ScreenDef {
  std::string name;
  float width = 1024;  // layout size, layout units
  float height = 575;
  std::vector<Placement> placed;
  std::function<void()> creation;  // runs after the placed entities exist
  bool persistent = false;
  Color background = kWhite;  // the frame canvas is cleared to it each frame
};

class ScreenRegistry {
 public:
  ScreenId add(ScreenDef def);  // kNone when the name is taken
  ScreenId find(std::string_view name) const;
  bool valid(ScreenId id) const { return id >= 0 && id < static_cast<ScreenId>(screens_.size()); }
  const ScreenDef& get(ScreenId id) const { return screens_[static_cast<size_t>(id)]; }
  ScreenDef& getMutable(ScreenId id) { return screens_[static_cast<size_t>(id)]; }
  // "" for none or an unknown id, so traces can print any value.
  std::string_view name(ScreenId id) const;

 private:
  std::vector<ScreenDef> screens_;
  NameMap<ScreenId> by_name_;
};

}  // namespace tt
