// What the game thread tells the audio thread, through a lock-free queue.
#pragma once

#include "engine/ids.h"

#include <cstdint>

namespace tt::audio {

class StreamVoice;

struct Command {
  enum class Kind : uint8_t { kStart, kStop, kGain, kStopAll, kPause, kResume };

  Kind kind = Kind::kStop;
  uint16_t slot = 0;
  VoiceId voice = kNoVoice;
  uint64_t seq = 0;  // the game thread numbers commands 1, 2, ...
  // kStart: decoded frames or a stream, never both; the game thread keeps
  // them alive until the audio thread has moved past this voice.
  const float* samples = nullptr;
  StreamVoice* stream = nullptr;
  int64_t frames = 0;  // the sound's length
  bool loop = false;
  float gain = 1;  // kStart, kGain
};

}  // namespace tt::audio
