// The desktop's sound: our mixer on the audio device, with the traced
// frame-clock mixer (the headless backend's) alongside as a shadow that
// writes the trace's sound lines, so a window run traces its sounds as a
// headless run does.
//
// The game's questions (playing? where? how long?) are answered by the
// real mixer, which is what the child hears. Ids are the real mixer's; the
// shadow's are mapped to them.
#pragma once

#include "engine/audio.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/mixer.h"
#include "platform/common/recording_mixer.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tt::sdl {

class DesktopAudio final : public Audio {
 public:
  DesktopAudio(audio::MixerConfig config, platform::Trace& trace, const uint64_t& frame);
  ~DesktopAudio() override;

  VoiceId play(SoundId id, const SoundAsset& sound, int priority, bool loop) override;
  void stopVoice(VoiceId voice) override;
  void stopSound(SoundId id) override;
  void stopAll() override;
  bool isSoundPlaying(SoundId id) const override { return mixer_.isSoundPlaying(id); }
  bool isVoicePlaying(VoiceId voice) const override { return mixer_.isVoicePlaying(voice); }
  double voicePosition(VoiceId voice) const override { return mixer_.voicePosition(voice); }
  void pauseAll() override;
  void resumeAll() override;
  void setVoiceGain(VoiceId voice, float gain) override;
  double soundLength(SoundId id, const SoundAsset& sound) override {
    return mixer_.soundLength(id, sound);
  }
  void preload(SoundId id, const SoundAsset& sound) override { mixer_.preload(id, sound); }
  SoundId createStream(std::string_view path) override;
  SoundId createIncludedStream(std::string_view path) override;
  void freeStream(SoundId stream) override;
  VoiceId playStream(SoundId stream, int priority, bool loop) override;
  double streamLength(SoundId stream) const override { return mixer_.streamLength(stream); }

  // Once a frame: without a device, the mixer is pulled here, on the game
  // thread (audio_output.h).
  void pumpOutput() { output_->pump(); }
  // Once a frame where the mixer has no feeder thread (the browser): the
  // streams decode ahead here.
  void feedStreams() { mixer_.feedStreams(); }

 private:
  // Real id -> shadow id.
  template <class Id>
  using IdPairs = std::vector<std::pair<Id, Id>>;
  template <class Id>
  static std::optional<Id> shadowOf(const IdPairs<Id>& pairs, Id real) {
    for (const auto& [r, s] : pairs)
      if (r == real) return s;
    return std::nullopt;
  }
  void mapVoice(VoiceId real, VoiceId shadow);
  SoundId pairStream(SoundId real, std::string_view path);
  std::optional<SoundId> shadowSound(SoundId id) const;

  audio::Mixer mixer_;
  std::unique_ptr<audio::AudioOutput> output_;  // destroyed before the mixer
  platform::RecordingMixer shadow_;
  IdPairs<VoiceId> voices_;
  IdPairs<SoundId> streams_;
};

}  // namespace tt::sdl
