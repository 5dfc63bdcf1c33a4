/*
 * Sends sound commands to two mixers, the one behind the device output and a shadow that traces,
 * and hands the real mixer's ids back to the caller. New voices and streams are paired as real and
 * shadow ids in voices_ and streams_, and later calls look the shadow's id up there. An id without
 * a pair still reaches the real mixer; the shadow is then left out.
 */
#include "platform/sdl/desktop_audio.h"

#include <algorithm>

namespace tt::sdl {

DesktopAudio::DesktopAudio(audio::MixerConfig config, platform::Trace& trace, const uint64_t& frame)
    : mixer_(std::move(config)),
      output_(std::make_unique<audio::AudioOutput>(mixer_)),
      shadow_(trace, frame) {}

// The output was built on mixer_, so it goes first, ahead of the shadow and the id lists as well.
DesktopAudio::~DesktopAudio() {
  output_.reset();
}

void DesktopAudio::mapVoice(VoiceId real, VoiceId shadow) {
  // Voices that ended need no mapping: the list stays as short as the
  // voices sounding.
  std::erase_if(voices_, [this](const auto& p) { return !mixer_.isVoicePlaying(p.first); });
  if (real != kNoVoice && shadow != kNoVoice) voices_.emplace_back(real, shadow);
}

// Plain sound ids are the same in both mixers; a stream id needs translating, and gives nullopt
// when it has no pair.
std::optional<SoundId> DesktopAudio::shadowSound(SoundId id) const {
  return isStreamId(id) ? shadowOf(streams_, id) : id;
}

VoiceId DesktopAudio::play(SoundId id, const SoundAsset& sound, int priority, bool loop) {
  const VoiceId real = mixer_.play(id, sound, priority, loop);
  // The shadow plays even when the real mixer returned kNoVoice, so the attempt still reaches it;
  // mapVoice then keeps no pair.
  mapVoice(real, shadow_.play(id, sound, priority, loop));
  return real;
}

void DesktopAudio::stopVoice(VoiceId voice) {
  mixer_.stopVoice(voice);
  if (const auto shadow = shadowOf(voices_, voice)) shadow_.stopVoice(*shadow);
}

void DesktopAudio::stopSound(SoundId id) {
  mixer_.stopSound(id);
  if (const auto shadow = shadowSound(id)) shadow_.stopSound(*shadow);
}

void DesktopAudio::stopAll() {
  mixer_.stopAll();
  shadow_.stopAll();
  // Streams outlive their voices, so streams_ stays until freeStream.
  voices_.clear();
}

void DesktopAudio::pauseAll() {
  mixer_.pauseAll();
  shadow_.pauseAll();
  output_->setPaused(true);
}

void DesktopAudio::resumeAll() {
  output_->setPaused(false);
  mixer_.resumeAll();
  shadow_.resumeAll();
}

void DesktopAudio::setVoiceGain(VoiceId voice, float gain) {
  mixer_.setVoiceGain(voice, gain);
  if (const auto shadow = shadowOf(voices_, voice)) shadow_.setVoiceGain(*shadow, gain);
}

SoundId DesktopAudio::createStream(std::string_view path) {
  return pairStream(mixer_.createStream(path), path);
}

SoundId DesktopAudio::createIncludedStream(std::string_view path) {
  return pairStream(mixer_.createIncludedStream(path), path);
}

// The shadow traces every stream asked for, as headless does.
SoundId DesktopAudio::pairStream(SoundId real, std::string_view path) {
  const SoundId shadow = shadow_.createStream(path);
  if (real != kNone && shadow != kNone) streams_.emplace_back(real, shadow);
  return real;
}

void DesktopAudio::freeStream(SoundId stream) {
  mixer_.freeStream(stream);
  const auto it = std::find_if(streams_.begin(), streams_.end(),
                               [stream](const auto& p) { return p.first == stream; });
  if (it == streams_.end()) return;
  shadow_.freeStream(it->second);
  // shadowOf returns the first match, so a stale pair would hide a newer one if the id were given
  // out again.
  streams_.erase(it);
}

VoiceId DesktopAudio::playStream(SoundId stream, int priority, bool loop) {
  const VoiceId real = mixer_.playStream(stream, priority, loop);
  const auto shadow = shadowOf(streams_, stream);
  mapVoice(real, shadow ? shadow_.playStream(*shadow, priority, loop) : kNoVoice);
  return real;
}

}  // namespace tt::sdl
