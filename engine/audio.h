// What the engine asks of the sound mixer.
//
// Sounds are named assets (SoundBank); the mixer plays voices of them. A
// higher priority wins a voice when all are busy. Positions and lengths are
// seconds. Backends: a recording mixer (headless) and our own mixer on the
// desktop audio device. Every call comes from the game thread.
#pragma once

#include "engine/ids.h"

#include <string>
#include <string_view>

namespace tt {

struct SoundAsset {
  std::string name;             // the game's name, e.g. "snd_start_logo"
  std::string path;             // included file, e.g. "sound/snd_start_logo.ogg"
  double length_seconds = 1.0;  // as known from the asset build; backends may refine it
};

// Streams are sounds made at run time from files in the app's data folder
// (the spoken sounds that arrive with language packs). Their ids start here,
// apart from the SoundBank's, so stopSound and isSoundPlaying take both.
inline constexpr SoundId kFirstStream = SoundId{1} << 24;
constexpr bool isStreamId(SoundId id) {
  return id >= kFirstStream;
}

class Audio {
 public:
  virtual ~Audio() = default;

  // Starts a voice; kNoVoice when the sound cannot be played (missing or
  // corrupt file, or every voice busy with a higher priority).
  virtual VoiceId play(SoundId id, const SoundAsset& sound, int priority, bool loop) = 0;
  virtual void stopVoice(VoiceId voice) = 0;
  virtual void stopSound(SoundId id) = 0;  // every voice of the sound
  virtual void stopAll() = 0;
  virtual bool isSoundPlaying(SoundId id) const = 0;
  virtual bool isVoicePlaying(VoiceId voice) const = 0;
  virtual double voicePosition(VoiceId voice) const = 0;  // 0 when the voice is gone
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;

  // Linear gain of one playing voice: 1 as recorded, 0 silent; clamped to
  // [0, 4]. Takes effect over the next audio buffer, without a click.
  virtual void setVoiceGain(VoiceId voice, float gain) = 0;
  // Seconds; 0 when the sound cannot be played. May load the sound.
  virtual double soundLength(SoundId id, const SoundAsset& sound) = 0;
  // Loads the sound now, so its first play starts without decoding.
  virtual void preload(SoundId /*id*/, const SoundAsset& /*sound*/) {}

  // `path` is relative to the data folder. kNone when the file is missing or
  // not a sound.
  virtual SoundId createStream(std::string_view path) = 0;
  // The same from the included files (the voices that ship with the game).
  virtual SoundId createIncludedStream(std::string_view path) = 0;
  // Stops the stream's voices; the id plays nothing afterwards.
  virtual void freeStream(SoundId stream) = 0;
  virtual VoiceId playStream(SoundId stream, int priority, bool loop) = 0;
  virtual double streamLength(SoundId stream) const = 0;  // seconds; 0 when unknown
};

}  // namespace tt
