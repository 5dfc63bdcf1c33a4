// Sounds as the mixer holds them, at the mixer's sample rate.
#pragma once

#include "platform/audio/vorbis_decoder.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tt::audio {

// Decoded sound: interleaved stereo frames.
struct Pcm {
  std::vector<float> samples;
  int64_t frames() const { return static_cast<int64_t>(samples.size() / 2); }
};

// A playable sound: decoded in memory, or kept compressed and decoded while
// it plays (streamed).
struct SoundData {
  std::shared_ptr<const Pcm> pcm;
  Bytes streamed;
  int64_t frames = 0;  // length at the mixer's rate; 0: cannot be played
  bool playable() const { return frames > 0; }
};

// Decodes the whole file at `rate`; an empty Pcm when nothing decodes.
Pcm decodeAll(VorbisDecoder& decoder, int rate);

// Sounds up to `stream_above_seconds` long are decoded now; longer ones are
// streamed. Unplayable (frames 0) when the bytes are not a sound.
SoundData loadSound(Bytes bytes, int rate, double stream_above_seconds);

}  // namespace tt::audio
