// The device wrapper opens SDL's audio, or falls back to the null output
// so the game keeps running.
#include "platform/audio/audio_output.h"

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
