// The game's built-in images and the jingle's length, with the built
// included files and with folders that lack or garble them.
#include "game/base/app.h"
#include "game/top/start.h"
#include "platform/assets/asset_folder.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace tt::game {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, std::string_view bytes) {
  // ofstream makes no folders, so the parent is made first; a nested name such as
  // UI/start/spr_logo.png then works in a fresh temporary folder.
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Game {
  // config() is a member function called while the object is still being built. It may read data
  // here only because data is declared, and so built, before platform.
  Game(SystemKind system, fs::path assets) : platform(config(system, std::move(assets))) {
    app = std::make_unique<App>(platform);
  }
  platform::RunConfig config(SystemKind system, fs::path assets) const {
    platform::RunConfig c;
    c.system = system;
    c.data_dir = data.path();
    c.assets_dir = std::move(assets);
    return c;
  }
  const ImageDesc* image(ImageId id) const { return app->world.images().get(id); }

  // The order of these three members matters: platform's settings need data's path, and the app is
  // built on platform. Destruction runs backwards, so the app goes first and the folder outlasts
  // both.
  testing::TempDir data{"tt-game-assets"};
  headless::HeadlessPlatform platform;
  std::unique_ptr<App> app;
};

TEST(GameAssetsTest, BuiltInImagesAreAlwaysThereAndTheSplashKeepsItsFrames) {
  // A folder that lists the drawn splash with the wrong number of frames.
  testing::TempDir wrong_frames("tt-wrong-frames");
  // The real logo's bytes are copied, so the picture itself is good and the frame count in
  // images.json is what must turn it down.
  const std::optional<std::string> logo =
      platform::AssetFolder(TINYTUNES_ASSETS_DIR).readAsset("UI/start/spr_logo.png");
  ASSERT_TRUE(logo);
  writeFile(wrong_frames.path() / "UI/start/spr_logo.png", *logo);
  writeFile(wrong_frames.path() / "images.json", R"({"UI/start/spr_logo.png": {"frames": 2}})");
  testing::TempDir empty("tt-no-assets");

  const struct {
    const char* name;
    SystemKind system;
    fs::path assets;
    bool splash_pixels, drawn_images;
  } cases[] = {
      {"android, built", SystemKind::kAndroid, TINYTUNES_ASSETS_DIR, true, true},
      {"ios, built", SystemKind::kIos, TINYTUNES_ASSETS_DIR, true, true},
      {"windows never shows the splash", SystemKind::kWindows, TINYTUNES_ASSETS_DIR, false, true},
      {"splash of the wrong frames", SystemKind::kAndroid, wrong_frames.path(), false, false},
      {"no included files", SystemKind::kAndroid, empty.path(), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game game(c.system, c.assets);
    const Globals& g = game.app->g;
    const ImageDesc* splash = game.image(g.spr_splash);
    // The splash has a description in each case, even without pixels, and its frames and centred
    // origin must hold there too.
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->frames, kSplashFrames);
    EXPECT_FLOAT_EQ(splash->origin_x, static_cast<float>(splash->width) / 2);
    EXPECT_FLOAT_EQ(splash->origin_y, static_cast<float>(splash->height) / 2);
    EXPECT_EQ(!splash->rgba.empty(), c.splash_pixels);
    const ImageDesc* gear = game.image(g.spr_gear);
    const ImageDesc* placeholder = game.image(g.spr_placeholder);
    ASSERT_NE(gear, nullptr);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(!gear->rgba.empty(), c.drawn_images);
    EXPECT_EQ(!placeholder->rgba.empty(), c.drawn_images);
    // Without the drawn images both names hold the same id, so code that draws the gear gets the
    // placeholder.
    EXPECT_EQ(g.spr_gear == g.spr_placeholder, !c.drawn_images) << "the gear falls back";
    // The placeholder keeps a size even when it has no pixels.
    EXPECT_GT(placeholder->width, 0);
    EXPECT_GT(placeholder->height, 0);
  }
}

TEST(GameAssetsTest, JingleLengthComesFromTheSoundsManifest) {
  const struct {
    const char* manifest;  // nullptr: the built one
    // 2.0 is also the result when the manifest gives no usable length: negative, text, not an
    // object, absent, cut short or an empty file. The 1.75 case is the one that shows the manifest
    // is really read.
    double length;
  } cases[] = {
      {nullptr, 2.0},  // as the build measured it
      {R"({"snd_start_logo": {"path": "sound/snd_start_logo.ogg", "length": 1.75}})", 1.75},
      {R"({"snd_start_logo": {"length": -1}})", 2.0},
      {R"({"snd_start_logo": {"length": "2.3"}})", 2.0},
      {R"({"snd_start_logo": 2.3})", 2.0},
      {R"({"other": {"length": 1.0}})", 2.0},
      {R"({"snd_start_logo": {"len)", 2.0},
      {"", 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.manifest ? c.manifest : "built");
    testing::TempDir folder("tt-sounds");
    // The empty string is not nullptr, so that case writes an empty sounds.json instead of using
    // the built folder.
    if (c.manifest) writeFile(folder.path() / "sounds.json", c.manifest);
    Game game(SystemKind::kAndroid, c.manifest ? folder.path() : fs::path(TINYTUNES_ASSETS_DIR));
    const SoundBank& sounds = game.app->world.sounds();
    ASSERT_TRUE(sounds.valid(game.app->g.snd_start_logo));
    const SoundAsset& jingle = sounds.get(game.app->g.snd_start_logo);
    // The path stays the same even where the manifest gives none for the jingle.
    EXPECT_EQ(jingle.path, "sound/snd_start_logo.ogg");
    EXPECT_DOUBLE_EQ(jingle.length_seconds, c.length);
  }
}

}  // namespace
}  // namespace tt::game
