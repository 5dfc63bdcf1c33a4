/*
 * Ids are positions in the sound list, and add() keeps the name map in step with it.
 */
#include "engine/sound_bank.h"

namespace tt {

SoundId SoundBank::add(SoundAsset sound) {
  if (auto it = by_name_.find(sound.name); it != by_name_.end()) return it->second;
  const auto id = static_cast<SoundId>(sounds_.size());
  // Needs the name before the move below.
  by_name_.emplace(sound.name, id);
  sounds_.push_back(std::move(sound));
  return id;
}

SoundId SoundBank::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? kNone : it->second;
}

}  // namespace tt
