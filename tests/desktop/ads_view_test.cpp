// The ads stand-in's test adverts in the window: real pixels above the
// game, and the interstitial closed by a click on its button. Skipped
// without a display. Also: the replay command keeps the ads settings.
#include "app/command_line.h"
#include "app/game_on_platform.h"
#include "app/replay_command.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window.h"
#include "platform/services/ads_sdk.h"
#include "tests/desktop/desktop_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tt::sdl {
namespace {

struct Rgb {
  int r, g, b;
};

// Records the ads notifications the game side would get.
struct NoteProbe : Entity {
  std::vector<Json> notes;
  void onNotify(const Json& note) override { notes.push_back(note); }
};

// Runs a bare black world on a real but hidden window, so any other colour in the picture read
// back comes from the adverts. Each call or frame leaves its picture in pixels_, and at and near
// then examine it.
class AdsViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = Window::open({.width = kW, .height = kH, .hidden = true}, error);
    // The skip leaves SetUp here, but TearDown still runs, with the platform and the world unset.
    if (!window_) GTEST_SKIP() << "no display: " << error;
    DesktopOptions o;
    o.config = pinnedOptions(data_.path()).config;
    // The platform gets the window's own size, so a position passed to at is the same pixel the
    // game and the adverts use.
    o.config.window_w = kW;
    o.config.window_h = kH;
    o.scripted = true;
    o.sound = false;
    platform_ = std::make_unique<SdlPlatform>(o, *window_, err_);
    services::AdsSdkSettings s;
    s.closed_frames = -1;
    platform_->addService(std::make_unique<services::AdsSdk>(s));
    world_ = std::make_unique<World>(*platform_);
    platform_->renderer().attachImages(&world_->images());
    ScreenDef screen;
    screen.name = "rm_test";
    screen.background = kBlack;
    world_->start(world_->screens().add(std::move(screen)));
    // The world owns the probe; the pointer is good only until world_ is reset.
    probe_ = static_cast<NoteProbe*>(
        world_->create(world_->types().add<NoteProbe>("note_probe"), 0, 0, 0));
  }
  // Taken down in the reverse order of building: the world uses the platform, and the platform
  // draws in the window. SDL is shut down last, when nothing holds its objects any more.
  void TearDown() override {
    world_.reset();
    platform_.reset();
    window_.reset();
    SDL_Quit();
  }
  // One frame, `before` applied at its start; the picture read back.
  template <class F>
  void frame(F&& before) {
    platform_->beginFrame(world_->frameNumber());
    before(*platform_);
    world_->step();
    // The pixels are read before presenting, since the content of a back buffer is not guaranteed
    // afterwards. A failed assertion leaves only this function, and the test goes on.
    ASSERT_TRUE(platform_->renderer().readPixels(DrawTarget::kWindow, pixels_));
    window_->present();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame([](SdlPlatform&) {});
  }
  // A service call takes up a whole frame, so the picture read back already shows its effect and a
  // check can follow at once.
  void call(std::string_view name, const Json& args = Json::array()) {
    frame([&](SdlPlatform& p) { p.callService("ads", name, args); });
  }
  Rgb at(int x, int y) const {
    // Four bytes a pixel, row by row: with a width of 640, the point (10, 25) starts at byte (25 *
    // 640 + 10) * 4 = 64040. The position must lie inside the picture.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(pixels_.width) + static_cast<size_t>(x)) * 4;
    return {pixels_.rgba[i], pixels_.rgba[i + 1], pixels_.rgba[i + 2]};
  }
  static bool near(Rgb a, uint32_t hex) {
    const Rgb b{static_cast<int>(hex >> 16), static_cast<int>((hex >> 8) & 0xff),
                static_cast<int>(hex & 0xff)};
    // Each channel may be off by 3 to allow for rounding while drawing: the panel's red, 0xEE or
    // 238, passes from 235 to 241.
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
  }

  static constexpr int kW = 640, kH = 360;
  testing::TempDir data_{"tt-ads-window"};
  std::ostringstream err_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<SdlPlatform> platform_;
  std::unique_ptr<World> world_;
  NoteProbe* probe_ = nullptr;
  PixelBuffer pixels_;
};

constexpr uint32_t kPanel = 0xEEF3F7, kBackdrop = 0x26323D;

TEST_F(AdsViewTest, BannerAndInterstitialAreDrawnAboveTheGame) {
  call("ads_banner_add");
  frames(30);
  call("ads_banner_set_visible", {1});
  // The four points bracket the banner in the top left corner: its right edge must fall between x
  // 300 and 330, its lower edge between y 25 and 55.
  EXPECT_TRUE(near(at(10, 25), kPanel));
  EXPECT_TRUE(near(at(300, 25), kPanel));
  EXPECT_TRUE(near(at(330, 25), 0x000000)) << "wider than the banner";
  EXPECT_TRUE(near(at(10, 55), 0x000000)) << "taller than the banner";
  call("ads_banner_set_visible", {0});
  EXPECT_TRUE(near(at(10, 25), 0x000000));

  call("ads_interstitial_load");
  frames(45);
  call("ads_interstitial_show", {""});
  frames(10);
  // Points near two opposite corners and at the top middle show that the backdrop covers the whole
  // window, not just a panel in it.
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{kW - 3, kH - 3}, std::pair{kW / 2, 20}})
    EXPECT_TRUE(near(at(x, y), kBackdrop)) << x << "," << y;
  // The button's place comes from the service's own layout function, so the test follows it if the
  // layout changes.
  const services::PixelRect close = services::interstitialCloseButton(kW, kH);
  const Rgb face =
      at(static_cast<int>(close.left) + 3, static_cast<int>(close.top + close.bottom) / 2);
  // The three channels must average above 220 out of 255, which sets the light button apart from
  // the dark backdrop.
  EXPECT_GT(face.r + face.g + face.b, 3 * 220) << "no light close button";
}

TEST_F(AdsViewTest, AClickOnTheCloseButtonClosesTheInterstitial) {
  call("ads_interstitial_load");
  frames(45);
  call("ads_interstitial_show", {""});
  frames(10);
  ASSERT_TRUE(near(at(2, 2), kBackdrop));
  const services::PixelRect close = services::interstitialCloseButton(kW, kH);
  const float x = (close.left + close.right) / 2, y = (close.top + close.bottom) / 2;
  const auto touch = [&](bool down) {
    // down is copied because the returned lambda outlives this call; x and y belong to the test
    // and can be held by reference.
    return [&, down](SdlPlatform& p) {
      platform::TouchAction t;
      t.down = down;
      t.x = x;
      t.y = y;
      p.apply(t);
    };
  };
  frame(touch(true));
  // The advert takes the click: the pointer the game reads must stay up even in the frame of the
  // press.
  EXPECT_FALSE(platform_->input().pointers[0].held) << "the game saw the click";
  frame(touch(false));
  // Gives the closing a few frames to finish and its notification time to arrive.
  frames(8);
  ASSERT_FALSE(probe_->notes.empty());
  // Only the last note is compared, so notes from loading and showing may come before it.
  EXPECT_EQ(
      probe_->notes.back(),
      (Json{{"service", "ads"}, {"kind", "interstitial"}, {"action", "closed"}, {"status", 1}}));
  EXPECT_TRUE(near(at(2, 2), 0x000000)) << "still drawn after closing";
}

// The options of the replay command printed for a recording of `o`.
platform::RunOptions replayedOptions(platform::RunOptions o, const std::filesystem::path& data) {
  // The printed command replays a recording, so the options need a file name; the bare name is
  // swapped for a real path below.
  o.record = "session.jsonl";
  std::istringstream in(app::replayCommand(o));
  std::vector<std::string> args;
  // Splits at whitespace only, with no handling of quotes, so the values compared here must not
  // contain spaces.
  for (std::string w; in >> w;) args.push_back(w);
  if (args.empty() || args.front() != "tinytunes") {
    ADD_FAILURE() << "not a tinytunes command";
    return {};
  }
  // The parser takes the arguments without the program's name.
  args.erase(args.begin());
  // The recording need not exist for parsing; the script check reads it.
  std::ofstream(data / "session.jsonl") << "{\"frame\":0,\"quit\":true}\n";
  // Points the script argument into the test's folder, where the small recording just written can
  // be read.
  for (std::string& a : args)
    if (a == "session.jsonl") a = (data / a).string();
  std::ostringstream out, err;
  const app::CommandLine line = app::parseCommandLine(args, out, err);
  EXPECT_TRUE(line.options) << err.str();
  // After a failed parse the default options are returned, so the test goes on to its own
  // comparisons instead of throwing on an empty optional.
  return line.options.value_or(platform::RunOptions{});
}

TEST(ReplayCommandTest, CarriesTheStandInSettingsThatDiffer) {
  testing::TempDir data("tt-replay-ads");
  platform::RunOptions o = pinnedOptions(data.path());
  o.config.ads.banner_fill = {services::AdsFill::Mode::kNever};
  o.config.ads.interstitial_fill = {services::AdsFill::Mode::kEveryNth, 3};
  o.config.ads.closed_frames = -1;
  o.config.ads.close_tap_frames = 2;
  o.config.update = {services::UpdateOutcome::kLastVersion, 12};
  const platform::RunOptions replayed = replayedOptions(o, data.path());
  // Whole settings are compared, so a field the printed command leaves out shows up as soon as its
  // value here differs from the default.
  EXPECT_EQ(replayed.config.ads, o.config.ads);
  EXPECT_EQ(replayed.config.update, o.config.update);
}

// The window downloads with the real client, from --pack-source or the
// build's own folder; the headless replay must use the same, not the
// frame-clocked stand-in.
TEST(ReplayCommandTest, DownloadsFromTheSourceTheWindowUsed) {
  testing::TempDir data("tt-replay-packs");
  platform::RunOptions o = pinnedOptions(data.path());
  for (const std::string& given : {std::string("https://packs.example/tinytunes"), std::string()}) {
    o.config.pack_source = given;
    // The expected value is the resolved source, not the given one: with an empty setting the
    // replay must name the build's own folder outright.
    EXPECT_EQ(replayedOptions(o, data.path()).config.pack_source, app::packSource(o.config))
        << (given.empty() ? "the build's own" : given);
  }
  // The loop ends with an empty setting, so this checks the build's own source. Without it, two
  // empty strings would also have counted as equal above.
  EXPECT_FALSE(app::packSource(o.config).empty());
}

}  // namespace
}  // namespace tt::sdl
