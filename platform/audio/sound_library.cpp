/*
 * Maps sound ids to loaded sounds in two vectors: bank sounds sit at their own id, streams at id -
 * kFirstStream. Both kinds go through load, which reads the bytes and passes them to loadSound. A
 * failed lookup yields the shared kUnplayable.
 */
#include "platform/audio/sound_library.h"

#include <utility>

namespace tt::audio {

namespace {
const SoundData kUnplayable;
}

SoundLibrary::SoundLibrary(ByteReader assets, ByteReader files, int rate,
                           double stream_above_seconds)
    : assets_(std::move(assets)),
      files_(std::move(files)),
      rate_(rate),
      stream_above_seconds_(stream_above_seconds) {}

SoundData SoundLibrary::load(const ByteReader& reader, std::string_view path) const {
  if (!reader) return {};
  std::optional<std::string> bytes = reader(path);
  if (!bytes) return {};
  return loadSound(std::make_shared<const std::string>(std::move(*bytes)), rate_,
                   stream_above_seconds_);
}

const SoundData& SoundLibrary::bank(SoundId id, const SoundAsset& asset) {
  if (id < 0 || id >= kMaxBankSounds) return kUnplayable;
  const auto k = static_cast<size_t>(id);
  // May move the elements, so a reference from an earlier call must not be kept across this one.
  if (k >= bank_.size()) bank_.resize(k + 1);
  // A failed load is stored too, as an engaged optional holding an unplayable sound, which stops a
  // second read.
  if (!bank_[k]) bank_[k] = load(assets_, asset.path);
  return *bank_[k];
}

const SoundData& SoundLibrary::find(SoundId id) const {
  if (isStreamId(id)) {
    const auto k = static_cast<size_t>(id - kFirstStream);
    return k < streams_.size() ? streams_[k] : kUnplayable;
  }
  if (id < 0 || static_cast<size_t>(id) >= bank_.size() || !bank_[static_cast<size_t>(id)])
    return kUnplayable;
  return *bank_[static_cast<size_t>(id)];
}

SoundId SoundLibrary::createStream(std::string_view path) {
  return addStream(files_, path);
}

SoundId SoundLibrary::createIncludedStream(std::string_view path) {
  return addStream(assets_, path);
}

SoundId SoundLibrary::addStream(const ByteReader& reader, std::string_view path) {
  if (static_cast<SoundId>(streams_.size()) >= kFirstStream) return kNone;  // ids would wrap
  SoundData sound = load(reader, path);
  if (!sound.playable()) return kNone;
  streams_.push_back(std::move(sound));
  // The third stream gets kFirstStream + 2, which find turns back into index 2.
  return kFirstStream + static_cast<SoundId>(streams_.size() - 1);
}

SoundData SoundLibrary::freeStream(SoundId id) {
  if (!isStreamId(id)) return {};
  const auto k = static_cast<size_t>(id - kFirstStream);
  if (k >= streams_.size()) return {};
  // The slot stays, empty, so later streams keep their ids and the freed id finds an unplayable
  // sound.
  return std::exchange(streams_[k], SoundData{});
}

}  // namespace tt::audio
