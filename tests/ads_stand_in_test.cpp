// The ads stand-in's test adverts on the headless backend: drawn by the
// platform above the game, where and while the SDK says, and the
// interstitial taking the input meant for the game under it.
#include "app/headless_session.h"
#include "game/base/app.h"
#include "platform/headless/headless_platform.h"
#include "platform/services/ads_sdk.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tt::services {
namespace {

using Draw = headless::RecordingRenderer::Draw;

// The game's side of the window: what reaches it of the input, and the ads
// notifications with their frames.
struct GameProbe : Entity {
  int presses = 0, releases = 0, backs = 0;
  bool holding = false;  // a pointer held as the game sees it
  std::vector<std::pair<uint64_t, Json>> notes;
  void onGlobalPress() override { ++presses; }
  void onGlobalRelease() override { ++releases; }
  void onBackKey() override { ++backs; }
  void onFrame() override {
    holding = false;
    for (int k = 0; k < kPointerCount; ++k) holding |= world().pointer(k).held;
  }
  void onNotify(const Json& note) override { notes.emplace_back(world().frameNumber(), note); }
};

// The ads stand-in on a headless platform with no game, only the probe.
struct Rig {
  explicit Rig(AdsSdkSettings settings = {}, int w = 1024, int h = 575)
      : platform(config(dir, w, h)), world(platform) {
    platform.addService(std::make_unique<AdsSdk>(settings));
    platform.recordingRenderer().setKeepDraws(true);
    ScreenDef screen;
    screen.name = "rm_test";
    world.start(world.screens().add(std::move(screen)));
    probe = static_cast<GameProbe*>(world.create(world.types().add<GameProbe>("probe"), 0, 0, 0));
  }
  static platform::RunConfig config(const testing::TempDir& d, int w, int h) {
    platform::RunConfig c;
    c.data_dir = d.path();
    c.window_w = w;
    c.window_h = h;
    c.connection_ready_frame = c.remote_config_frame = c.assets_copied_frame = -1;
    return c;
  }
  // A call made during a frame of its own, as the game makes them.
  void call(std::string_view name, const Json& args = Json::array()) {
    step([&](headless::HeadlessPlatform& p) { p.callService("ads", name, args); });
  }
  template <class F>
  void step(F&& before) {
    platform.beginFrame(world.frameNumber());
    before(platform);
    world.step();
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step([](headless::HeadlessPlatform&) {});
  }
  // What the platform drew above the game in the last frame.
  std::vector<Draw> above() {
    const auto& r = platform.recordingRenderer();
    return {r.draws().begin() + static_cast<std::ptrdiff_t>(r.aboveGameStart()), r.draws().end()};
  }
  // Frame of the first notification of `action` since `from`, if any.
  std::optional<uint64_t> noteFrame(std::string_view action, uint64_t from = 0) const {
    for (const auto& [frame, note] : probe->notes)
      if (frame >= from && note.value("action", "") == action) return frame;
    return std::nullopt;
  }
  // An interstitial loaded, shown and up, with its shown notification seen.
  void bringUpInterstitial(const AdsSdkSettings& s = {}) {
    call("ads_interstitial_load");
    steps(s.interstitial_load_frames);
    call("ads_interstitial_show", {""});
    steps(s.shown_frames);
  }

  testing::TempDir dir{"tt-ads-view"};
  headless::HeadlessPlatform platform;
  World world;
  GameProbe* probe = nullptr;
};

bool isRect(const Draw& d, float x0, float y0, float x1, float y1) {
  return d.kind == Draw::Kind::kRect && d.to_window && d.x0 == x0 && d.y0 == y0 && d.x1 == x1 &&
         d.y1 == y1;
}

TEST(AdsStandIn, BannerIsDrawnAtTheTopLeftAtItsSizeOnlyWhileLoadedAndVisible) {
  struct Step {
    const char* call;
    Json args;
    int frames;  // stepped after the call
    bool drawn;
  };
  const std::vector<Step> steps = {
      {"ads_banner_set_visible", {1}, 0, false},  // nothing loaded
      {"ads_banner_add", Json::array(), 10, false},
      {"ads_banner_add", Json::array(), 30, true},  // loaded, still set visible
      {"ads_banner_set_visible", {0}, 0, false},
      {"ads_banner_set_visible", {1}, 0, true},
      {"ads_banner_remove", Json::array(), 0, false},
  };
  for (const auto& [w, h] : {std::pair{320, 50}, std::pair{640, 100}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    AdsSdkSettings s;
    s.banner_width = w;
    s.banner_height = h;
    Rig rig(s);
    for (const Step& st : steps) {
      SCOPED_TRACE(st.call);
      rig.call(st.call, st.args);
      rig.steps(st.frames);
      const std::vector<Draw> above = rig.above();
      ASSERT_EQ(!above.empty(), st.drawn);
      if (!st.drawn) continue;
      // Its panel first, exactly the banner; nothing of it outside.
      EXPECT_TRUE(isRect(above.front(), 0, 0, static_cast<float>(w), static_cast<float>(h)));
      for (const Draw& d : above) {
        EXPECT_GE(d.x0, 0);
        EXPECT_LE(d.x1, static_cast<float>(w));
        EXPECT_LE(d.y1, static_cast<float>(h));
      }
      // Labelled, with a text image of the store the game draws from.
      const auto label = std::find_if(above.begin(), above.end(),
                                      [](const Draw& d) { return d.kind == Draw::Kind::kImage; });
      ASSERT_NE(label, above.end());
      const ImageDesc* image = rig.world.images().get(label->image);
      ASSERT_NE(image, nullptr);
      EXPECT_GT(image->width, image->height);
    }
  }
}

TEST(AdsStandIn, InterstitialCoversTheWindowFromShownUntilClosed) {
  for (const auto& [w, h] : {std::pair{1024, 575}, std::pair{2400, 1080}, std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const AdsSdkSettings s;
    Rig rig(s, w, h);
    rig.call("ads_interstitial_load");
    rig.steps(s.interstitial_load_frames);
    rig.call("ads_interstitial_show", {""});
    const uint64_t asked = rig.world.frameNumber() - 1;
    rig.steps(s.shown_frames - 1);
    EXPECT_TRUE(rig.above().empty()) << "up before its shown notification";
    rig.steps(1);
    ASSERT_EQ(rig.noteFrame("shown"), asked + static_cast<uint64_t>(s.shown_frames));
    const std::vector<Draw> above = rig.above();
    ASSERT_FALSE(above.empty());
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    EXPECT_TRUE(isRect(above.front(), 0, 0, fw, fh));
    const PixelRect close = interstitialCloseButton(w, h);
    EXPECT_TRUE(std::any_of(above.begin(), above.end(), [&](const Draw& d) {
      return isRect(d, close.left, close.top, close.right, close.bottom);
    })) << "no close button";
    EXPECT_LE(close.right, fw);
    EXPECT_GE(close.right - close.left, 40);
    if (w == 1024 && h == 575) {  // where README tells scripts to tap
      EXPECT_EQ(close.left, 959);
      EXPECT_EQ(close.top, 13);
      EXPECT_EQ(close.right, 1011);
      EXPECT_EQ(close.bottom, 65);
    }

    rig.steps(s.closed_frames);
    EXPECT_EQ(rig.noteFrame("closed"), rig.world.frameNumber() - 1);
    EXPECT_TRUE(rig.above().empty()) << "still up after its closed notification";
  }
}

TEST(AdsStandIn, TheInterstitialTakesTheGamesInputAndClosesByItsButtonOrBack) {
  AdsSdkSettings s;
  s.closed_frames = -1;  // only the viewer closes it
  struct Touch {
    float x, y;
    bool down;
  };
  struct Case {
    const char* what;
    std::vector<Touch> touches;  // applied one per frame, pointer 0
    bool back = false;
    bool closes;
  };
  const PixelRect close = interstitialCloseButton(1024, 575);
  const float cx = (close.left + close.right) / 2, cy = (close.top + close.bottom) / 2;
  const std::vector<Case> cases = {
      {"a tap on the close button", {{cx, cy, true}, {cx, cy, false}}, false, true},
      {"the back key", {}, true, true},
      {"a tap on the advert", {{500, 300, true}, {500, 300, false}}, false, false},
      {"pressed on the button, lifted off it", {{cx, cy, true}, {500, 300, false}}, false, false},
      {"pressed off the button, lifted on it", {{500, 300, true}, {cx, cy, false}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(s);
    // A finger of the game's is down when the advert comes up.
    rig.step([](headless::HeadlessPlatform& p) { p.touch(1, 100, 100, true); });
    ASSERT_TRUE(rig.probe->holding);
    rig.bringUpInterstitial(s);
    rig.steps(1);
    EXPECT_FALSE(rig.probe->holding) << "the game's finger was not cancelled";
    const int presses = rig.probe->presses;

    const uint64_t from = rig.world.frameNumber();
    for (const Touch& t : c.touches)
      rig.step([&](headless::HeadlessPlatform& p) { p.touch(0, t.x, t.y, t.down); });
    if (c.back) rig.step([](headless::HeadlessPlatform& p) { p.key("back"); });
    rig.step([](headless::HeadlessPlatform& p) { p.release(1); });
    const uint64_t acted = rig.world.frameNumber() - 2;  // the last touch or the key
    rig.steps(s.close_tap_frames + 1);

    EXPECT_EQ(rig.probe->presses, presses);
    EXPECT_EQ(rig.probe->releases, 0);
    EXPECT_EQ(rig.probe->backs, 0);
    const std::optional<uint64_t> closed = rig.noteFrame("closed", from);
    if (!c.closes) {
      EXPECT_FALSE(closed.has_value());
      EXPECT_FALSE(rig.above().empty());
      continue;
    }
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(*closed, acted + static_cast<uint64_t>(s.close_tap_frames));
    EXPECT_EQ(
        rig.probe->notes.back().second,
        (Json{{"service", "ads"}, {"kind", "interstitial"}, {"action", "closed"}, {"status", 1}}));
    EXPECT_TRUE(rig.above().empty());
    // The game has its input back.
    rig.step([](headless::HeadlessPlatform& p) { p.touch(0, 500, 300, true); });
    EXPECT_EQ(rig.probe->presses, presses + 1);
  }
}

// With the game itself: its banner frame surrounds the stand-in's banner.
TEST(AdsStandIn, TheGamesBannerFrameSurroundsTheDrawnBanner) {
  testing::TempDir dir("tt-ads-frame");
  platform::RunConfig c;
  c.data_dir = dir.path();
  app::Session session(c);
  session.platform().recordingRenderer().setKeepDraws(true);
  ASSERT_TRUE(testing::bootToMenu(session));
  ASSERT_TRUE(testing::moveTo(session, session.app().ids.firstRoom));
  const auto& r = session.platform().recordingRenderer();
  for (int i = 0; i < 300 && r.aboveGameStart() == r.draws().size(); ++i) session.step();
  ASSERT_LT(r.aboveGameStart(), r.draws().size()) << "no banner came up";

  const Draw& banner = r.draws()[r.aboveGameStart()];
  EXPECT_TRUE(isRect(banner, 0, 0, 320, 50));
  const auto frame = std::find_if(r.draws().begin(), r.draws().end(), [](const Draw& d) {
    return d.kind == Draw::Kind::kStrip && d.color == Color::rgb(0xE9FFA6);
  });
  ASSERT_NE(frame, r.draws().end());
  EXPECT_LT(frame->x0, banner.x0);
  EXPECT_LT(frame->y0, banner.y0);
  EXPECT_GT(frame->x1, banner.x1);
  EXPECT_GT(frame->y1, banner.y1);
}

}  // namespace
}  // namespace tt::services
