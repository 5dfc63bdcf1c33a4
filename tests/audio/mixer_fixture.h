// A mixer rendering offline over in-memory files, and what it should sound
// like: the test's own decode of the same bytes.
#pragma once

#include "platform/audio/mixer.h"
#include "tests/audio/ogg_tone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tt::audio::testing {

inline constexpr size_t kBuffer = 256;  // frames, as the device asks
inline constexpr int kRate = 48000;

// Interleaved stereo at kRate, as the mixer should play the bytes.
std::vector<float> decoded(const std::string& bytes);

// One voice as it should sound: `samples` from output frame `start` on;
// stopped at `stop`, it fades out linearly over the buffer from there.
struct Heard {
  const std::vector<float>* samples;
  size_t start = 0;
  float gain = 1;
  bool loop = false;
  size_t stop = SIZE_MAX;
};
// Sum of the voices over output frames [from, from + frames).
std::vector<float> expectedMix(std::span<const Heard> voices, size_t from, size_t frames);

// Reports the first differing sample.
::testing::AssertionResult samplesNear(std::span<const float> actual,
                                       std::span<const float> expected, float tolerance = 1e-6f);
bool silent(std::span<const float> samples);

class MixerFixture : public ::testing::Test {
 protected:
  void SetUp() override { build({}); }
  // Read callbacks, rate and feeder mode are the fixture's.
  void build(MixerConfig config);

  // An included sound, and its expected playback.
  SoundId addSound(const std::string& bytes);
  const SoundAsset& asset(SoundId id) const { return assets_[static_cast<size_t>(id)]; }
  const std::vector<float>& heard(SoundId id) const { return heard_[static_cast<size_t>(id)]; }
  VoiceId play(SoundId id, int priority = 0, bool loop = false) {
    return mixer().play(id, asset(id), priority, loop);
  }

  // Renders in device-sized buffers, feeding streams before each one.
  std::vector<float> render(size_t frames, bool feed = true);
  size_t rendered() const { return rendered_; }  // frames so far

  Mixer& mixer() { return *mixer_; }

  std::map<std::string, std::string, std::less<>> asset_files_;
  std::map<std::string, std::string, std::less<>> data_files_;

 private:
  std::deque<SoundAsset> assets_;
  std::deque<std::vector<float>> heard_;
  std::unique_ptr<Mixer> mixer_;
  size_t rendered_ = 0;
};

}  // namespace tt::audio::testing
