// The parent corner's switches on our mixer, rendered offline: the game runs
// on the shared platform core with the mixer as its sound (everything else
// as headless), and what is heard after each press is measured in its output.
#include "app/game_on_platform.h"
#include "game/base/app.h"
#include "game/menus/parent_corner.h"
#include "platform/assets/asset_folder.h"
#include "platform/audio/mixer.h"
#include "platform/common/core_platform.h"
#include "platform/headless/recording_renderer.h"
#include "platform/text/font_text_renderer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tt::game {
namespace {

constexpr int kRate = 48000;
constexpr size_t kFrameAudio = kRate / 30;  // output frames per game frame
constexpr size_t kDeviceBuffer = 256;

// The headless backend's parts, with our mixer rendering offline (no feeder
// thread: the test feeds streams before each buffer).
class MixerPlatform final : public platform::CorePlatform {
 public:
  explicit MixerPlatform(platform::RunConfig config)
      : CorePlatform(std::move(config)),
        mixer_(mixerConfig()),
        text_((assets().root() / "fonts").string()) {}

  audio::Mixer& mixer() { return mixer_; }
  Renderer& renderer() override { return renderer_; }
  Audio& audio() override { return mixer_; }
  TextRenderer& text() override { return text_; }

 private:
  audio::MixerConfig mixerConfig() {
    audio::MixerConfig c;
    c.sample_rate = kRate;
    c.feeder_thread = false;
    c.read_asset = [this](std::string_view path) { return readAsset(path); };
    return c;
  }

  headless::RecordingRenderer renderer_;
  audio::Mixer mixer_;
  text::FontTextRenderer text_;
};

class MenuMusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto assets = platform::defaultAssetsDir();
    if (assets.empty()) GTEST_SKIP() << "no built included files";
    platform::RunConfig c;
    c.assets_dir = assets;
    c.data_dir = data_.path();
    c.connection_ready_frame = c.remote_config_frame = -1;
    platform_ = std::make_unique<MixerPlatform>(c);
    app_ = app::buildGame(*platform_, app::Packs::kStandIn, app::Keepsakes::kDataFolder);
    app_->boot();
  }

  // Game frames, each followed by its share of sound in device buffers;
  // the RMS of what was heard.
  double frames(int n) {
    std::vector<float> out(2 * kDeviceBuffer);
    double sum = 0;
    size_t count = 0;
    for (int i = 0; i < n; ++i) {
      platform_->beginFrame(next_++);
      app_->world.step();
      for (size_t done = 0; done < kFrameAudio; done += kDeviceBuffer) {
        platform_->mixer().feedStreams();
        platform_->mixer().render(out.data(), kDeviceBuffer);
        for (const float s : out) sum += static_cast<double>(s) * s;
        count += out.size();
      }
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
  }

  template <class T>
  T* one() {
    return static_cast<T*>(app_->world.first(app_->world.types().idOf<T>()));
  }

  testing::TempDir data_{"tt-menu-music"};
  std::unique_ptr<MixerPlatform> platform_;
  std::unique_ptr<App> app_;
  uint64_t next_ = 0;
};

// Loud enough to be the tune; quiet enough to be nothing.
constexpr double kHeard = 0.01, kSilent = 1e-4;

TEST_F(MenuMusicTest, TheCornersMusicFollowsTheSwitches) {
  for (int i = 0; i < 600 && app_->screen() != app_->ids.rm_menu; ++i) frames(1);
  ASSERT_EQ(app_->screen(), app_->ids.rm_menu);
  ASSERT_TRUE(platform_->mixer().isSoundPlaying(app_->g.menu_snd));
  ASSERT_TRUE(app_->world.gotoScreen(app_->ids.rm_parental));
  frames(2);
  ASSERT_EQ(app_->screen(), app_->ids.rm_parental);
  EXPECT_GT(frames(30), kHeard) << "the corner plays the menu music";

  btnSound* sound = one<btnSound>();
  btnMusic* music = one<btnMusic>();
  ASSERT_TRUE(sound && music);
  const struct {
    const char* name;
    Entity* pressed;
    bool heard;
  } presses[] = {
      {"sound off: the music goes with it", sound, false},
      {"sound on: the music stays off", sound, false},
      {"music on: the tune again", music, true},
      {"music off", music, false},
  };
  for (const auto& p : presses) {
    SCOPED_TRACE(p.name);
    p.pressed->runUser(kActivate);
    frames(1);  // the stop's short fade
    if (p.heard) {
      EXPECT_TRUE(platform_->mixer().isSoundPlaying(app_->g.menu_snd));
      EXPECT_GT(frames(30), kHeard);
    } else {
      EXPECT_FALSE(platform_->mixer().isSoundPlaying(app_->g.menu_snd));
      EXPECT_LT(frames(30), kSilent);
    }
  }
}

}  // namespace
}  // namespace tt::game
