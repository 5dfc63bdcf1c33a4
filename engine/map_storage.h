// Protected storage of whole key-value maps, one map per file.
//
// A map is saved and loaded in one operation. Each file carries a MAC keyed
// by the app's secret and bound to the file name, so a file damaged, edited
// outside the app, copied over another map's file or saved by another build
// fails to load; the caller then starts from defaults.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/files.h"
#include "engine/mac.h"
#include "engine/value.h"

namespace tt {

class MapStorage {
 public:
  // `files` must outlive the storage; it provides the MAC, keyed by
  // `secret`.
  MapStorage(Files& files, std::string_view secret);

  // Replaces the file `name` with `map`; false when the write failed (the old
  // file then stays). Invalid UTF-8 in keys or texts is saved as U+FFFD.
  bool save(std::string_view name, const ValueMap& map);
  // nullopt when missing, damaged, edited, or saved under another name or key.
  std::optional<ValueMap> load(std::string_view name);

 private:
  Files& files_;
  std::unique_ptr<Mac> mac_;  // null: the platform has none, nothing is saved
};

}  // namespace tt
