// The mixer's sounds on the game thread: the SoundBank's, loaded on first
// use and kept for the run, and streams made from data files, kept until
// freed. Lookups are by index, never by name.
#pragma once

#include "engine/audio.h"
#include "platform/audio/sound_data.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tt::audio {

// Whole file at `path`; nullopt when it cannot be read.
using ByteReader = std::function<std::optional<std::string>(std::string_view path)>;

class SoundLibrary {
 public:
  static constexpr SoundId kMaxBankSounds = 1 << 16;

  SoundLibrary(ByteReader assets, ByteReader files, int rate, double stream_above_seconds);

  // Loads the bank sound on first use; a sound that fails is not read again.
  const SoundData& bank(SoundId id, const SoundAsset& asset);
  // Bank sound or stream, as loaded so far; unplayable when unknown.
  const SoundData& find(SoundId id) const;

  SoundId createStream(std::string_view path);          // from the data folder
  SoundId createIncludedStream(std::string_view path);  // from the included files
  // Forgets the stream and hands its data back, for release once the audio
  // thread no longer uses it.
  SoundData freeStream(SoundId id);

 private:
  SoundData load(const ByteReader& reader, std::string_view path) const;
  SoundId addStream(const ByteReader& reader, std::string_view path);

  ByteReader assets_;
  ByteReader files_;
  int rate_;
  double stream_above_seconds_;
  std::vector<std::optional<SoundData>> bank_;  // by SoundId; nullopt: not loaded yet
  std::vector<SoundData> streams_;              // by id - kFirstStream
};

}  // namespace tt::audio
