// Our mixer: the game-facing Audio calls on the game thread, render() on the
// audio thread (the device callback, or a test rendering offline).
//
// A play reaches the audio thread at once, through a lock-free queue, and is
// heard from the next rendered buffer on. Sounds up to
// stream_above_seconds are decoded on first use (or preload) on the game
// thread; longer ones are decoded while they play by the feeder. Files at
// other rates are converted to the mixer's rate as they are decoded.
//
// Destroy the audio device that calls render() before the mixer.
#pragma once

#include "engine/audio.h"
#include "platform/audio/feeder.h"
#include "platform/audio/mix_core.h"
#include "platform/audio/sound_library.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tt::audio {

struct MixerConfig {
  int sample_rate = 48000;
  int voices = 32;
  double stream_above_seconds = 10.0;
  // Without the feeder thread the owner calls feedStreams() between renders,
  // which makes offline rendering of streams exact.
  bool feeder_thread = true;
  ByteReader read_asset = {};  // included files (Platform::readAsset)
  ByteReader read_file = {};   // the app's data folder, for streams
};

class Mixer final : public Audio {
 public:
  explicit Mixer(MixerConfig config);
  ~Mixer() override;

  VoiceId play(SoundId id, const SoundAsset& sound, int priority, bool loop) override;
  void stopVoice(VoiceId voice) override;
  void stopSound(SoundId id) override;
  void stopAll() override;
  bool isSoundPlaying(SoundId id) const override;
  bool isVoicePlaying(VoiceId voice) const override;
  double voicePosition(VoiceId voice) const override;
  void pauseAll() override;
  void resumeAll() override;
  void setVoiceGain(VoiceId voice, float gain) override;
  double soundLength(SoundId id, const SoundAsset& sound) override;
  void preload(SoundId id, const SoundAsset& sound) override { library_.bank(id, sound); }
  SoundId createStream(std::string_view path) override;
  SoundId createIncludedStream(std::string_view path) override;
  void freeStream(SoundId stream) override;
  VoiceId playStream(SoundId stream, int priority, bool loop) override;
  double streamLength(SoundId stream) const override;

  // Audio thread: `frames` interleaved stereo frames at sampleRate().
  void render(float* out, size_t frames) { core_.render(out, frames); }
  // Without the feeder thread: one decoding pass for the streamed voices.
  void feedStreams() { feeder_.feed(); }
  int sampleRate() const { return config_.sample_rate; }

 private:
  // The game thread's view of one voice slot.
  struct Slot {
    VoiceId voice = kNoVoice;
    SoundId sound = kNone;
    int priority = 0;
    uint64_t start_seq = 0;  // the kStart command
    uint64_t order = 0;      // start order: among equals the oldest gives way
    std::shared_ptr<StreamVoice> stream;
  };
  struct Retired {
    uint64_t seq;  // free once the audio thread has applied this command
    std::shared_ptr<const void> data;
  };

  VoiceId start(SoundId id, const SoundData& sound, int priority, bool loop);
  int pickSlot(int priority) const;  // -1 when every voice outranks `priority`
  int slotOf(VoiceId voice) const;   // -1 when not sounding
  bool sounding(int slot) const;
  void release(int slot, uint64_t seq);  // forgets the slot's voice
  uint64_t send(Command c);              // returns its seq
  void flushOverflow();
  void collect();  // frees what the audio thread no longer uses

  MixerConfig config_;
  SoundLibrary library_;
  MixCore core_;
  Feeder feeder_;
  std::vector<Slot> slots_;
  std::vector<Command> overflow_;  // commands waiting for room in the queue, in order
  size_t overflow_sent_ = 0;       // of overflow_, already in the queue
  std::vector<Retired> retired_;
  uint64_t seq_ = 0;
  uint64_t order_ = 0;
  VoiceId next_voice_ = 1;
};

}  // namespace tt::audio
