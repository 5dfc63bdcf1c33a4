// Leaving a music screen: the home button and the back key, the end of play
// with its advert hand-off, and the interstitial-only end the transport
// buttons start, stepped frame by frame against the ads SDK stand-in.
#include "app/headless_session.h"
#include "game/base/app.h"
#include "game/base/swap_room.h"
#include "game/base/view.h"
#include "game/music/background_music.h"
#include "game/music/btn_home.h"
#include "game/music/inter_check.h"
#include "game/music/piano_note.h"
#include "game/music/play_button.h"
#include "game/music/record_button.h"
#include "game/music/sequencer.h"
#include "game/music/win_end.h"
#include "game/services/mediation.h"
#include "game/ui/mt_obj.h"
#include "platform/assets/asset_folder.h"
#include "platform/services/ads_sdk.h"
#include "tests/support/boot.h"
#include "tests/support/fingers.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tt::game {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The animation holds this many frames after the entity is made, whether
// the back key made it (early in the frame) or the button's activation.
constexpr int kHoldAfter = kWinEndHoldFrame;

struct Device {
  services::AdsSdkSettings ads;
  fs::path assets;  // empty: the built included files
  int window_w = 1024;
};

Device withAds(const services::AdsSdkSettings& ads) {
  Device s;
  s.ads = ads;
  return s;
}

// One booted session settled on a music screen.
class Leaving {
 public:
  explicit Leaving(const Device& s = {}, ScreenId Ids::*room = &Ids::firstRoom) {
    platform::RunConfig c;
    c.system = SystemKind::kWindows;
    c.data_dir = dir_.path();
    c.window_w = s.window_w;
    c.assets_dir = s.assets;
    session = std::make_unique<app::Session>(c);
    session->platform().addService(std::make_unique<services::AdsSdk>(s.ads));
    session->platform().trace().setKeep(true);
    fingers = std::make_unique<testing::Fingers>(*session);
    booted = testing::bootToMenu(*session) && testing::moveTo(*session, app().ids.*room);
  }

  App& app() { return session->app(); }
  World& world() { return session->world(); }
  template <class T>
  T* first() {
    return static_cast<T*>(world().first(world().types().idOf<T>()));
  }
  btnHome& home() { return *first<btnHome>(); }
  win_end* end() { return first<win_end>(); }
  mediation& ads() { return *first<mediation>(); }
  uint64_t lastFrame() { return world().frameNumber() - 1; }

  // A tap on `e` with pointer `k`: down in one frame, up in the next; the
  // frame it went down.
  uint64_t tap(const Entity& e, int k = 0) {
    fingers->touchAt(k, e.x, e.y);
    fingers->step();
    const uint64_t down = lastFrame();
    fingers->lift(k);
    fingers->step();
    return down;
  }
  uint64_t backKey() {
    session->step([](headless::HeadlessPlatform& p) { p.key("back"); });
    return lastFrame();
  }
  // Steps until `done` (checked before each step), at most `limit` frames.
  bool stepUntil(const std::function<bool()>& done, int limit = 1500) {
    for (int i = 0; i < limit && !done(); ++i) session->step();
    return done();
  }
  // The frame in which the end of play came up, or in which it reached its
  // hold; stepping as needed.
  uint64_t untilCreated() {
    EXPECT_TRUE(stepUntil([&] { return end() != nullptr; }, 60));
    return lastFrame();
  }
  uint64_t untilHeld() {
    EXPECT_TRUE(stepUntil([&] { return !end() || end()->ps; }, 100));
    return lastFrame();
  }
  bool readyInterstitial() {
    return stepUntil([&] { return ads().int_load; });
  }

  std::vector<uint64_t> framesOf(std::string_view key, std::string_view value,
                                 const json& args = nullptr) {
    std::vector<uint64_t> out;
    for (const std::string& text : session->platform().trace().lines()) {
      const json line = json::parse(text);
      if (line.value(key, "") != value) continue;
      if (!args.is_null() && line.value("args", json()) != args) continue;
      out.push_back(line["frame"].get<uint64_t>());
    }
    return out;
  }
  std::vector<uint64_t> adsCalls(std::string_view call, const json& args = nullptr) {
    std::vector<uint64_t> out;
    for (const std::string& text : session->platform().trace().lines()) {
      const json line = json::parse(text);
      if (line.value("service", "") != "ads" || line.value("call", "") != call) continue;
      if (!args.is_null() && line["args"] != args) continue;
      out.push_back(line["frame"].get<uint64_t>());
    }
    return out;
  }
  int debugCount(std::string_view text) {
    const auto& lines = session->platform().debugLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }
  bool interfaceEnabled() {
    bool all = true;
    world().forEachOf<mtObj>([&](mtObj& e) { all = all && e.mt_enable; });
    return all;
  }

  std::unique_ptr<app::Session> session;
  std::unique_ptr<testing::Fingers> fingers;
  bool booted = false;

 private:
  testing::TempDir dir_{"tt-home"};
};

services::AdsSdkSettings neverFills() {
  services::AdsSdkSettings s;
  s.interstitial_fill.mode = services::AdsFill::Mode::kNever;
  return s;
}

services::AdsSdkSettings shownAfter(int frames) {
  services::AdsSdkSettings s;
  s.shown_frames = frames;
  return s;
}

// Every music screen has its home button at the right edge, nearer than
// the background, so the back key reaches it there.
TEST(Home, EachMusicScreenHasAHomeButtonAtTheRightEdge) {
  for (ScreenId Ids::*room : {&Ids::firstRoom, &Ids::secondRoom, &Ids::thirdRoom}) {
    Device wide;
    wide.window_w = 1280;
    Leaving l(wide, room);
    ASSERT_TRUE(l.booted);
    SCOPED_TRACE(l.app().screenName(l.app().screen()));
    ASSERT_EQ(l.world().count(l.world().types().idOf<btnHome>()), 1);
    btnHome& home = l.home();
    EXPECT_EQ(home.x, right_edge_x(l.app(), home.xstart));
    EXPECT_GT(home.x, home.xstart) << "the view is wider than the layout";
    EXPECT_NE(home.image, kNoImage);
    const uint64_t pressed = l.backKey();
    EXPECT_EQ(l.untilCreated(), pressed);
  }
}

// A tap squeezes the button with its sound and ends play 8 frames later;
// the back key ends it at once, silently. Either way the banner is hidden
// as the end comes up, and a second tap or back key does nothing.
TEST(Home, TapAnimatesAndSoundsWhereTheBackKeyDoesNot) {
  for (const bool by_tap : {true, false}) {
    SCOPED_TRACE(by_tap ? "tap" : "back key");
    Leaving l;
    ASSERT_TRUE(l.booted);
    l.session->steps(45);
    const size_t sounds = l.framesOf("sound_play", "fx_button").size();
    const uint64_t pressed = by_tap ? l.tap(l.home()) : l.backKey();
    ASSERT_NE(l.first<btnHome>(), nullptr);
    float smallest = l.home().xscale;
    ASSERT_TRUE(l.stepUntil([&] {
      if (const btnHome* home = l.first<btnHome>()) smallest = std::min(smallest, home->xscale);
      return l.end() != nullptr;
    }));
    const uint64_t created = l.lastFrame();
    EXPECT_EQ(created, pressed + (by_tap ? 8 : 0));
    EXPECT_EQ(l.framesOf("sound_play", "fx_button").size(), sounds + (by_tap ? 1 : 0));
    EXPECT_NEAR(smallest, by_tap ? kSqueezeScale : 1.0f, 1e-4);
    EXPECT_TRUE(l.home().btn_frozen);
    EXPECT_EQ(l.end()->depth, kWinEndDepth);
    EXPECT_EQ(l.end()->x, 512);
    EXPECT_EQ(l.end()->y, 287.5);
    EXPECT_FALSE(l.interfaceEnabled());
    EXPECT_EQ(l.adsCalls("ads_banner_set_visible", json::array({0})).back(), created);

    const TypeId ends = l.world().types().idOf<win_end>();
    const size_t all_sounds = l.framesOf("sound_play", "fx_button").size();
    l.tap(l.home());
    l.backKey();
    EXPECT_EQ(l.world().count(ends), 1);
    EXPECT_EQ(l.framesOf("sound_play", "fx_button").size(), all_sounds);
  }
}

struct QuietCase {
  const char* what;
  services::AdsSdkSettings ads;
  int ad;
  bool time_inter;
  bool asks_for_a_load;
};

// No advert to show: the hold at frame 38 is only a moment, the interface
// comes back and the screen is left with a cross-fade through the freeing
// screen; only with nothing loaded is a load asked for, 60 frames on.
TEST(Home, WithoutAnAdvertTheEndGoesOnAtOnce) {
  const std::vector<QuietCase> cases = {
      {"ads disabled", {}, 0, true, false},
      {"nothing loaded", neverFills(), 1, true, true},
      {"loaded but not allowed yet", {}, 1, false, false},
  };
  for (const QuietCase& c : cases) {
    SCOPED_TRACE(c.what);
    Leaving l(withAds(c.ads));
    ASSERT_TRUE(l.booted);
    l.session->steps(1000);  // past the first load
    l.app().g.ad = c.ad;
    l.app().g.show_inter_in_music = true;
    l.ads().time_inter = c.time_inter;
    const int load_timer = l.ads().timer[5];
    ASSERT_EQ(load_timer >= 0, c.asks_for_a_load) << "a load is pending only when none filled";
    const uint64_t created = (l.backKey(), l.untilCreated());
    ASSERT_NE(l.end(), nullptr);
    ASSERT_NE(l.end()->image, kNoImage);
    l.session->steps(kHoldAfter - 1);
    ASSERT_NE(l.end(), nullptr);
    EXPECT_FALSE(l.end()->ps);
    EXPECT_EQ(l.end()->frameIndex(), kWinEndHoldFrame);
    l.session->step();
    EXPECT_EQ(l.framesOf("screen_end", "firstRoom"), std::vector<uint64_t>{created + kHoldAfter});
    EXPECT_EQ(l.app().g.room_next_, l.app().ids.rm_menu);
    EXPECT_TRUE(l.adsCalls("ads_interstitial_show").empty());
    EXPECT_TRUE(l.app().g.show_inter_in_music);
    EXPECT_EQ(l.ads().timer[5], c.asks_for_a_load ? 60 : -1);

    l.session->step();
    const auto* fade = l.first<swap_room>();
    ASSERT_NE(fade, nullptr);
    EXPECT_NE(fade->type, swap_room::kSlide);
    EXPECT_TRUE(testing::stepUntilSettledOn(*l.session, l.app().ids.rm_menu, 20));
  }
}

struct AdvertCase {
  const char* what;
  int shown_frames;  // from the show call until the SDK reports it up
  int continues;     // frames after the hold
  bool late_report;  // the report comes after the fallback
};

// With an interstitial allowed and loaded the animation holds at frame 38
// until the SDK reports it up, at most 150 frames; the allowance is
// cleared. Whichever comes first, the report or the fallback, continues
// once; a report after the fallback reaches nobody.
TEST(Home, AnAllowedAdvertHoldsTheEndUntilItIsUp) {
  const std::vector<AdvertCase> cases = {
      {"reported up", 10, 10, false},
      {"no report in time", 200, kWinEndFallbackFrames, true},
  };
  for (const AdvertCase& c : cases) {
    SCOPED_TRACE(c.what);
    Leaving l(withAds(shownAfter(c.shown_frames)));
    ASSERT_TRUE(l.booted);
    ASSERT_TRUE(l.readyInterstitial());
    l.app().g.show_inter_in_music = true;
    const uint64_t created = (l.backKey(), l.untilCreated());
    const uint64_t held = l.untilHeld();
    ASSERT_EQ(held, created + kHoldAfter);
    ASSERT_NE(l.end(), nullptr);
    win_end& end = *l.end();
    const ImageId animation = end.image;
    EXPECT_EQ(l.adsCalls("ads_interstitial_show"), std::vector<uint64_t>{held});
    EXPECT_FALSE(l.app().g.show_inter_in_music);
    EXPECT_EQ(l.ads().callback.target, end.id());
    EXPECT_EQ(l.ads().callback.handler, win_end::kContinue);
    EXPECT_EQ(end.timer[0], kWinEndFallbackFrames);
    EXPECT_FALSE(l.interfaceEnabled());

    l.session->steps(c.continues - 1);
    EXPECT_EQ(end.frameIndex(), kWinEndHoldFrame) << "held";
    EXPECT_TRUE(l.framesOf("screen_end", "firstRoom").empty());
    l.session->step();
    EXPECT_EQ(l.framesOf("screen_end", "firstRoom"), std::vector<uint64_t>{held + c.continues});
    EXPECT_TRUE(l.ads().callback.target.isNone());
    EXPECT_EQ(l.ads().callback.handler, kNone);

    ASSERT_TRUE(testing::stepUntilSettledOn(*l.session, l.app().ids.rm_menu, 20));
    EXPECT_FALSE(l.world().images().exists(animation)) << "freed as the screen ended";
    // The closed report never finds a callback; a shown one after the
    // fallback does not either.
    const int nobody = l.debugCount("mediation: no interstitial callback waiting");
    l.session->steps(400);
    EXPECT_EQ(l.debugCount("mediation: no interstitial callback waiting"),
              nobody + (c.late_report ? 2 : 1));
    EXPECT_EQ(l.framesOf("screen_start", "rm_menu").size(), 2u) << "the boot's and this one";
    EXPECT_EQ(l.framesOf("screen_start", "rm_free_res").size(), 2u);
  }
}

// Started by a transport button, the end of play shows the interstitial and
// goes away with the animation, leaving the child on the screen with the
// banner back. The home button is blocked with the rest, but the back key
// still reaches it and starts the normal end.
TEST(Home, InterstitialOnlyEndKeepsTheScreenUnlessTheBackKeyComes) {
  for (const bool back_during : {false, true}) {
    SCOPED_TRACE(back_during ? "back key during it" : "left alone");
    Leaving l({}, &Ids::thirdRoom);
    ASSERT_TRUE(l.booted);
    ASSERT_TRUE(l.readyInterstitial());
    l.app().g.show_inter_in_music = true;
    l.tap(*l.first<recordButton>());
    const uint64_t created = l.untilCreated();
    ASSERT_NE(l.end(), nullptr);
    win_end& end = *l.end();
    EXPECT_TRUE(end.inter_only);
    l.session->step();
    EXPECT_FALSE(l.interfaceEnabled());
    EXPECT_TRUE(isRecording(l.app()));

    if (back_during) {
      l.tap(l.home());
      EXPECT_EQ(l.world().count(l.world().types().idOf<win_end>()), 1) << "a tap is blocked";
      l.backKey();
      EXPECT_EQ(l.world().count(l.world().types().idOf<win_end>()), 2);
      EXPECT_TRUE(testing::stepUntilSettledOn(*l.session, l.app().ids.rm_menu, 400));
      continue;
    }
    const EntityId id = end.id();
    const ImageId animation = end.image;
    const uint64_t held = l.untilHeld();
    EXPECT_EQ(held, created + kHoldAfter);
    l.session->steps(10);
    EXPECT_TRUE(l.interfaceEnabled()) << "the advert is up";
    ASSERT_TRUE(l.world().exists(id)) << "the animation plays on";
    EXPECT_EQ(l.world().get<win_end>(id)->anim_speed, 1);
    ASSERT_TRUE(l.stepUntil([&] { return !l.world().exists(id); }, 300));
    const uint64_t gone = l.lastFrame();
    EXPECT_EQ(l.ads().timer[3], 1);
    l.session->step();
    EXPECT_EQ(l.adsCalls("ads_banner_set_visible", json::array({1})).back(), gone + 1);
    EXPECT_EQ(l.app().screen(), l.app().ids.thirdRoom);
    EXPECT_TRUE(l.framesOf("screen_end", "thirdRoom").empty());
    EXPECT_FALSE(l.world().images().exists(animation));
  }
}

// The keys poll the pointers themselves and play under the end animation;
// the transport buttons, the home button included, are blocked, also for
// pointer 0, which the platform delivers to them past the dispatcher.
TEST(Home, KeysStillPlayUnderTheEndAnimation) {
  Leaving l(withAds(shownAfter(200)));
  ASSERT_TRUE(l.booted);
  ASSERT_TRUE(l.readyInterstitial());
  l.backKey();
  l.untilHeld();
  const size_t sounds = l.framesOf("sound_play", "fx_button").size();
  const Entity& key = *l.world().first(l.world().types().find(kPianoKeys[4].button));
  const size_t before = l.framesOf("sound_play", kPianoKeys[4].sound).size();
  const uint64_t down = l.tap(key);
  EXPECT_EQ(l.framesOf("sound_play", kPianoKeys[4].sound).size(), before + 1);
  EXPECT_EQ(l.framesOf("sound_play", kPianoKeys[4].sound).back(), down + 1);
  EXPECT_NE(l.end(), nullptr);
  const auto* play = l.first<playButton>();
  for (const int k : {0, 1}) {
    l.tap(*play, k);
    l.tap(l.home(), k);
  }
  l.session->steps(20);
  EXPECT_EQ(l.framesOf("sound_play", "fx_button").size(), sounds);
  EXPECT_EQ(play->frameIndex(), 0);
  EXPECT_EQ(play->xscale, 1);
}

// Leaving stops the background tune (its button ends with the screen) but
// not a recording.
TEST(Home, LeavingKeepsARecordingButStopsTheTune) {
  Leaving l;
  ASSERT_TRUE(l.booted);
  startRecord(l.app());
  startBackgroundMusic(l.app());
  l.backKey();
  ASSERT_TRUE(testing::stepUntilSettledOn(*l.session, l.app().ids.rm_menu, 200));
  EXPECT_TRUE(isRecording(l.app()));
  EXPECT_FALSE(l.app().g.backgroundMusic);
}

// The built included files, with the end animation missing (empty
// `content`) or replaced by `content`.
fs::path assetsWithEndAnimation(const testing::TempDir& dir, std::string_view content) {
  const fs::path built = platform::defaultAssetsDir();
  const fs::path root = dir.path() / "assets";
  fs::create_directories(root / "UI" / "win_end");
  for (const auto& e : fs::directory_iterator(built))
    if (e.path().filename() != "UI")
      fs::create_directory_symlink(e.path(), root / e.path().filename());
  for (const auto& e : fs::directory_iterator(built / "UI"))
    if (e.path().filename() != "win_end")
      fs::create_directory_symlink(e.path(), root / "UI" / e.path().filename());
  if (!content.empty()) std::ofstream(root / std::string(kWinEndAnimation)) << content;
  return root;
}

// An end animation that cannot be loaded never leaves the interface
// blocked: the end goes on as if frame 38 had been reached, to the menu or,
// in interstitial-only mode, away once the advert is up.
TEST(Home, WithoutItsAnimationTheEndGoesOnAtOnce) {
  for (const std::string_view content : {"", "{\"bones\": [", "[1, 2, 3]"}) {
    SCOPED_TRACE(content.empty() ? "missing" : content);
    for (const bool inter_only : {false, true}) {
      SCOPED_TRACE(inter_only ? "interstitial only" : "leaving");
      testing::TempDir assets("tt-home-assets");
      Device damaged;
      damaged.assets = assetsWithEndAnimation(assets, content);
      Leaving l(damaged);
      ASSERT_TRUE(l.booted);
      ASSERT_TRUE(l.readyInterstitial());
      const size_t images = l.world().images().liveCount();
      if (!inter_only) {
        // Held only while the advert comes up.
        const uint64_t pressed = l.backKey();
        EXPECT_TRUE(testing::stepUntilSettledOn(*l.session, l.app().ids.rm_menu, 30));
        EXPECT_EQ(l.framesOf("screen_end", "firstRoom"),
                  std::vector<uint64_t>{pressed + services::AdsSdkSettings{}.shown_frames});
        continue;
      }
      l.app().g.show_inter_in_music = true;
      ASSERT_TRUE(inter_check_and_show(l.app()));
      ASSERT_NE(l.end(), nullptr);
      EXPECT_EQ(l.end()->image, kNoImage);
      EXPECT_EQ(l.world().images().liveCount(), images) << "nothing half-loaded is left";
      ASSERT_TRUE(l.stepUntil([&] { return l.end() == nullptr; }, 30));
      EXPECT_TRUE(l.interfaceEnabled());
      // Gone as the advert came up, in the notification phase: the banner
      // timer it set has already run in that frame.
      const std::vector<uint64_t> banner = l.adsCalls("ads_banner_set_visible", json::array({1}));
      ASSERT_FALSE(banner.empty());
      EXPECT_EQ(banner.back(), l.lastFrame());
      EXPECT_EQ(l.app().screen(), l.app().ids.firstRoom);
    }
  }
}

}  // namespace
}  // namespace tt::game
