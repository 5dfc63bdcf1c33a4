// One playing voice of a streamed sound: the feeder decodes ahead into a
// ring, the audio thread takes from it.
//
// fill() runs on one thread at a time (the game thread before the voice is
// handed to the feeder, the feeder after); the audio thread only reads the
// ring and ended().
#pragma once

#include "platform/audio/resampler.h"
#include "platform/audio/spsc_ring.h"
#include "platform/audio/vorbis_decoder.h"

#include <atomic>
#include <memory>
#include <vector>

namespace tt::audio {

class StreamVoice {
 public:
  static constexpr size_t kRingFrames = 32768;  // 0.68 s at 48 kHz: covers a late feeder

  // Null when the bytes do not decode.
  static std::unique_ptr<StreamVoice> open(Bytes bytes, int rate, bool loop);

  // Decodes until at least `min_frames` are buffered (all that fit when
  // larger than the ring) or the sound has ended.
  void fill(size_t min_frames = kRingFrames);

  SpscRing<float>& ring() { return ring_; }  // interleaved stereo
  // Every frame is in the ring; once it is empty, the voice has ended.
  bool ended() const { return ended_.load(std::memory_order_acquire); }

 private:
  StreamVoice(Bytes bytes, std::unique_ptr<VorbisDecoder> decoder, int rate, bool loop);
  bool flushPending();  // true when nothing is left pending
  void decodeMore();

  Bytes bytes_;
  std::unique_ptr<VorbisDecoder> decoder_;
  Resampler resampler_;
  bool loop_;
  bool input_done_ = false;
  bool pass_had_frames_ = false;  // a looping file that decodes nothing must not spin
  std::vector<float> chunk_;
  std::vector<float> pending_;  // resampled, not yet in the ring
  size_t pending_at_ = 0;
  SpscRing<float> ring_;
  std::atomic<bool> ended_{false};
};

}  // namespace tt::audio
