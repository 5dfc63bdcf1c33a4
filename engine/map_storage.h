// Protected storage of whole key-value maps, one map per file.
//
// A map is saved and loaded in one operation. Each file carries a MAC keyed
// by the app's secret and bound to the file name, so a file damaged, edited
// outside the app, copied over another map's file or saved by another build
// fails to load; the caller then starts from defaults. Such a file is first
// kept aside (Files::keepAside), so the defaults saved next do not wipe
// what support may want to see.
#pragma once

#include <memory>
#include <optional>
#include <string>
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
  struct Loaded {
    std::optional<ValueMap> map;  // set when kOk
    // kDamaged also for a file edited, or saved under another name or key;
    // it is then kept aside. After kUnreadable the files refuse to replace
    // the file for the rest of the run.
    ReadStatus status = ReadStatus::kMissing;
    std::string reason;  // why not, for a debug line
  };
  Loaded loadChecked(std::string_view name);
  // The map alone: nullopt when it did not load (as loadChecked).
  std::optional<ValueMap> load(std::string_view name) { return loadChecked(name).map; }

 private:
  // The map in `text`, or nullopt with the reason in `why`.
  std::optional<ValueMap> decode(std::string_view name, std::string_view text,
                                 std::string& why) const;

  Files& files_;
  std::unique_ptr<Mac> mac_;  // null: the platform has none, nothing is saved
};

}  // namespace tt
