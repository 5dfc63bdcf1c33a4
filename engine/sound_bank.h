// The game's sounds by name. Playing them goes through the platform's mixer.
#pragma once

#include "engine/audio.h"
#include "engine/ids.h"
#include "engine/string_hash.h"

#include <deque>

namespace tt {

class SoundBank {
 public:
  // Returns the id, or the existing id when the name is already known.
  SoundId add(SoundAsset sound);
  SoundId find(std::string_view name) const;  // kNone when unknown
  bool valid(SoundId id) const { return id >= 0 && id < static_cast<SoundId>(sounds_.size()); }
  const SoundAsset& get(SoundId id) const { return sounds_[static_cast<size_t>(id)]; }

 private:
  std::deque<SoundAsset> sounds_;  // stable addresses: mixers keep pointers
  NameMap<SoundId> by_name_;
};

}  // namespace tt
