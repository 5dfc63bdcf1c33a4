// The traced mixer: the headless backend's sound, and the window's shadow
// of its real one (desktop_audio.h). No device; voices advance with the frame
// clock (30 per second) and end when their length has played, unless they
// loop. Plays, explicit stops, gain changes and streams are written to the
// trace. Streams read no file: each lasts kStreamSeconds.
#pragma once

#include "engine/audio.h"
#include "platform/common/trace.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace tt::platform {

class RecordingMixer final : public Audio {
 public:
  static constexpr int kVoices = 32;
  static constexpr double kStreamSeconds = 1.0;

  RecordingMixer(Trace& trace, const uint64_t& frame) : trace_(trace), frame_(frame) {
    voices_.reserve(kVoices + 1);  // no allocation when a note starts
  }

  VoiceId play(SoundId id, const SoundAsset& sound, int priority, bool loop) override;
  void stopVoice(VoiceId voice) override;
  void stopSound(SoundId id) override;
  void stopAll() override;
  bool isSoundPlaying(SoundId id) const override;
  bool isVoicePlaying(VoiceId voice) const override;
  double voicePosition(VoiceId voice) const override;
  void pauseAll() override {
    paused_ = true;
    pause_started_ = frame_;
  }
  void resumeAll() override;
  bool paused() const { return paused_; }
  void setVoiceGain(VoiceId voice, float gain) override;
  double soundLength(SoundId, const SoundAsset& sound) override { return sound.length_seconds; }
  SoundId createStream(std::string_view path) override;
  // Traced like a data-folder stream: the path tells them apart.
  SoundId createIncludedStream(std::string_view path) override { return createStream(path); }
  void freeStream(SoundId stream) override;
  VoiceId playStream(SoundId stream, int priority, bool loop) override;
  double streamLength(SoundId stream) const override;

  struct Voice {
    VoiceId id = kNoVoice;
    SoundId sound = kNone;
    const SoundAsset* asset = nullptr;
    int priority = 0;
    bool loop = false;
    float gain = 1;
    uint64_t start_frame = 0;  // shifted by pauses
  };
  // Voices still sounding at the current frame.
  std::vector<Voice> playing() const;

 private:
  double played(const Voice& v) const;  // seconds
  bool sounding(const Voice& v) const;
  const SoundAsset* stream(SoundId id) const;  // null when unknown or freed

  Trace& trace_;
  const uint64_t& frame_;
  std::vector<Voice> voices_;
  VoiceId next_id_ = 1;
  bool paused_ = false;
  uint64_t pause_started_ = 0;
  std::deque<SoundAsset> streams_;  // by id - kFirstStream; stable addresses
  std::vector<bool> stream_freed_;
};

}  // namespace tt::platform
