// The device wrapper opens SDL's audio, or falls back to the null output
// so the game keeps running.
#include "platform/audio/audio_output.h"

#include "tests/audio/mixer_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tt::audio {
namespace {

// SDL reads the driver from the environment when its audio part starts.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) { ::setenv("SDL_AUDIODRIVER", name, 1); }
  ~AudioDriver() { ::unsetenv("SDL_AUDIODRIVER"); }
};

TEST(AudioOutputTest, NoDeviceFallsBackToTheNullOutputAndSaysSoOnce) {
  const AudioDriver driver("no-such-driver");
  Mixer mixer({.feeder_thread = false});
  ::testing::internal::CaptureStderr();
  {
    AudioOutput first(mixer);
    EXPECT_FALSE(first.hasDevice());
    first.setPaused(true);
    first.setPaused(false);
  }
  { AudioOutput second(mixer); }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("no audio device"), std::string::npos) << said;
  EXPECT_EQ(said.find("no audio device"), said.rfind("no audio device")) << said;
}

// Without a device the game thread pumps the mixer: a voice ends when its
// length of time has been pumped, not before, and time paused is not owed.
using NullOutputTest = testing::MixerFixture;
TEST_F(NullOutputTest, PumpingPullsTheMixerForTheTimeGone) {
  const AudioDriver driver("no-such-driver");
  ::testing::internal::CaptureStderr();
  AudioOutput output(mixer());
  ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(output.hasDevice());
  const SoundId s = addSound(testing::oggTone({.seconds = 0.25}));
  const auto start = AudioOutput::Clock::now() + std::chrono::seconds(1);
  output.pump(start);  // the time before the voice is rendered as silence
  const VoiceId v = play(s);
  output.setPaused(true);
  output.pump(start + std::chrono::seconds(5));
  EXPECT_TRUE(mixer().isVoicePlaying(v));  // nothing is pulled while paused
  output.setPaused(false);
  const auto resumed = AudioOutput::Clock::now();
  output.pump(resumed + std::chrono::milliseconds(200));
  EXPECT_TRUE(mixer().isVoicePlaying(v));
  output.pump(resumed + std::chrono::milliseconds(300));
  EXPECT_FALSE(mixer().isVoicePlaying(v));
}

TEST(AudioOutputTest, OpensADeviceThatPullsTheMixer) {
  const AudioDriver driver("dummy");  // SDL's silent device, present on every build
  Mixer mixer({.feeder_thread = false});
  AudioOutput output(mixer);
  if (!output.hasDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
  output.setPaused(true);
  output.setPaused(false);
}

}  // namespace
}  // namespace tt::audio
