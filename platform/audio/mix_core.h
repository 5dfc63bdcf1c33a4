// The audio thread's half of the mixer: voices, mixing and the limiter.
//
// The audio thread calls render(); it never locks, allocates or decodes.
// The game thread sends commands and reads what each voice slot reports.
#pragma once

#include "platform/audio/command.h"
#include "platform/audio/limiter.h"
#include "platform/audio/spsc_ring.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tt::audio {

struct VoiceReport {
  VoiceId voice = kNoVoice;  // what the slot plays; kNoVoice once it ended
  int64_t position = 0;      // frames into the sound
};

class MixCore {
 public:
  static constexpr size_t kQueueCapacity = 1024;

  MixCore(int voices, int rate);

  // --- game thread ---
  bool send(const Command& c) { return queue_.push(c); }
  // Seq of the last command the audio thread has applied.
  uint64_t applied() const { return applied_.load(std::memory_order_acquire); }
  VoiceReport report(int slot) const;

  // --- audio thread ---
  // Applies the waiting commands, then writes `frames` interleaved stereo
  // frames to `out`.
  void render(float* out, size_t frames);

 private:
  struct Slot {
    VoiceId voice = kNoVoice;
    const float* samples = nullptr;
    StreamVoice* stream = nullptr;
    int64_t frames = 0;
    int64_t pos = 0;
    bool loop = false;
    float gain = 1;
    float target_gain = 1;  // reached over one buffer
    bool sounded = false;   // mixed at least once
    bool stopping = false;  // fades out over one buffer, then ends
  };

  void apply(const Command& c);
  // A stopped voice that was heard fades out over the next buffer, so it
  // ends without a click; a start on its slot cuts the fade.
  void stop(size_t slot);
  void end(size_t slot);
  void publish(size_t slot);
  // Adds the voice to out; false when it has ended.
  bool mixDecoded(Slot& s, float* out, size_t frames, float gain, float step);
  bool mixStream(Slot& s, float* out, size_t frames, float gain, float step);

  SpscRing<Command> queue_;
  std::vector<Slot> slots_;
  std::unique_ptr<std::atomic<uint64_t>[]> reports_;  // voice << 32 | position
  std::atomic<uint64_t> applied_{0};
  BusLimiter limiter_;
  bool paused_ = false;
};

}  // namespace tt::audio
