// What the engine asks of the sound mixer.
//
// Sounds are named assets (SoundBank); the mixer plays voices of them. A
// higher priority wins a voice when all are busy. Positions and lengths are
// seconds. Backends: a recording mixer (headless) and our own mixer on the
// desktop audio device.
#pragma once

#include "engine/ids.h"

#include <string>

namespace tt {

struct SoundAsset {
  std::string name;             // the game's name, e.g. "snd_start_logo"
  std::string path;             // included file, e.g. "sound/snd_start_logo.ogg"
  double length_seconds = 1.0;  // as known from the asset build; backends may refine it
};

class Audio {
 public:
  virtual ~Audio() = default;

  // Starts a voice; kNoVoice when the sound cannot be played.
  virtual VoiceId play(SoundId id, const SoundAsset& sound, int priority, bool loop) = 0;
  virtual void stopVoice(VoiceId voice) = 0;
  virtual void stopSound(SoundId id) = 0;  // every voice of the sound
  virtual void stopAll() = 0;
  virtual bool isSoundPlaying(SoundId id) const = 0;
  virtual bool isVoicePlaying(VoiceId voice) const = 0;
  virtual double voicePosition(VoiceId voice) const = 0;  // 0 when the voice is gone
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;
};

}  // namespace tt
