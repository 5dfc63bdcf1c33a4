// The desktop's sound writes the trace as the headless mixer does, whatever
// ids the device mixer hands out.
#include "platform/sdl/desktop_audio.h"
#include "platform/assets/asset_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace tt::sdl {
namespace {

// The same calls on a headless mixer and on the desktop's sound, traced.
std::vector<std::string> traced(const std::function<void(Audio&, uint64_t& frame)>& calls,
                                bool desktop) {
  platform::Trace trace;
  trace.setKeep(true);
  uint64_t frame = 0;
  if (desktop) {
    const platform::AssetFolder assets(platform::defaultAssetsDir());
    audio::MixerConfig config;
    config.feeder_thread = false;
    config.read_asset = [&assets](std::string_view path) { return assets.readAsset(path); };
    DesktopAudio audio(std::move(config), trace, frame);
    calls(audio, frame);
  } else {
    platform::RecordingMixer audio(trace, frame);
    calls(audio, frame);
  }
  return trace.lines();
}

TEST(DesktopAudioTest, TracesAsTheHeadlessMixer) {
  if (platform::defaultAssetsDir().empty()) GTEST_SKIP() << "no built included files";
  const SoundAsset logo{"snd_start_logo", "sound/snd_start_logo.ogg", 2.0};
  const SoundAsset click{"snd_placeholder", "sound/snd_placeholder.ogg", 0.4};
  const auto calls = [&](Audio& a, uint64_t& frame) {
    const VoiceId first = a.play(1, logo, 10, false);
    const VoiceId second = a.play(2, click, 1, true);
    a.play(2, click, 1, false);
    frame = 3;
    a.setVoiceGain(second, 0.5f);
    a.stopVoice(first);
    frame = 4;
    a.stopSound(2);
    a.play(1, logo, 10, true);
    frame = 5;
    a.stopAll();
  };
  const std::vector<std::string> desktop = traced(calls, true);
  EXPECT_EQ(desktop, traced(calls, false));
  EXPECT_EQ(desktop.size(), 8u);  // three plays, a gain, three stops, a play
}

}  // namespace
}  // namespace tt::sdl
