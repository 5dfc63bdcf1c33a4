// The ads controller against the ads SDK stand-in (or a silent SDK where a
// test sends the SDK's notifications itself), stepped frame by frame.
#include "game/services/mediation.h"

#include "app/headless_session.h"
#include "game/base/app.h"
#include "game/services/banner_frame.h"
#include "platform/services/ads_sdk.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tt::game {
namespace {

using nlohmann::json;

// Stands for the caller of an interstitial: counts its custom handler 1.
class Caller : public Obj {
 public:
  // Counts only event 1, the handler number that request() stores in the callback.
  void onUser(int n) override {
    if (n == 1) ++called;
  }
  int called = 0;
};

// An SDK that answers nothing and sends nothing.
class SilentAds final : public services::Service {
 public:
  // Takes the service name the controller calls. Since nothing is ever answered, flags such as
  // int_load change only when a test sets them or sends a notification.
  std::string_view name() const override { return "ads"; }
  services::Json call(std::string_view, const services::Json&, services::Outbox&) override {
    return nullptr;
  }
};

// One call to the ads service, read back from the platform's trace.
struct AdsCall {
  uint64_t frame;
  std::string call;
  json args;
};

// A whole session booted to the menu with its trace kept. The helpers read the trace to tell what
// the controller asked of the SDK and in which frame, while ads() gives its live flags and timers.
struct Fixture {
  explicit Fixture(std::unique_ptr<services::Service> sdk = nullptr,
                   SystemKind system = SystemKind::kWindows) {
    platform::RunConfig c;
    c.system = system;
    c.data_dir = dir.path();
    session = std::make_unique<app::Session>(c);
    // A replacement SDK goes in, and the trace is turned on, before the boot, so that calls made
    // while booting, such as ads_init, reach it and are recorded.
    if (sdk) platform().addService(std::move(sdk));
    platform().trace().setKeep(true);
    caller_type = world().types().add<Caller, void>("ads_test_caller", {.persistent = true});
    // Kept as a flag because a constructor cannot use ASSERT; the tests that need the menu assert
    // it first.
    booted = testing::bootToMenu(*session);
  }
  headless::HeadlessPlatform& platform() { return session->platform(); }
  World& world() { return session->world(); }
  App& app() { return session->app(); }
  const Ids& ids() { return app().ids; }
  mediation& ads() {
    return testing::existing(
        dynamic_cast<mediation*>(world().first(world().types().find("mediation"))), "mediation");
  }

  // Parses the whole trace afresh on each use, so a result is a snapshot, in the order the calls
  // were made, and does not grow as the session steps on.
  std::vector<AdsCall> calls(std::string_view name) {
    std::vector<AdsCall> out;
    for (const std::string& text : platform().trace().lines()) {
      const json line = json::parse(text);
      if (line.value("service", "") != "ads" || line.value("call", "") != name) continue;
      out.push_back({line["frame"].get<uint64_t>(), name.data(), line["args"]});
    }
    return out;
  }
  // The advert counters reported, as parameter texts, in order.
  std::vector<std::string> counters() {
    std::vector<std::string> out;
    for (const std::string& text : platform().trace().lines()) {
      const json line = json::parse(text);
      if (line.value("analytics", "") == "ads_counter") out.push_back(line.value("doc", ""));
    }
    return out;
  }
  // The last matching line wins, so after a second visit to a screen this gives the newer start.
  // Empty when nothing matches; the tests dereference it only after the move that writes the line
  // has succeeded.
  std::optional<uint64_t> frameOf(std::string_view key, std::string_view value) {
    std::optional<uint64_t> last;
    for (const std::string& text : platform().trace().lines()) {
      const json line = json::parse(text);
      if (line.value(key, "") == value) last = line["frame"].get<uint64_t>();
    }
    return last;
  }
  std::vector<uint64_t> visibleFrames(int visible) {
    std::vector<uint64_t> out;
    for (const AdsCall& c : calls("ads_banner_set_visible"))
      if (c.args == json::array({visible})) out.push_back(c.frame);
    return out;
  }
  // Counts lines equal to the text as a whole, not lines that contain it.
  int debugCount(std::string_view text) {
    const auto& lines = platform().debugLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }
  // Steps until `done`, at most `limit` frames; false when it never came.
  template <class F>
  bool stepUntil(F done, int limit = 1500) {
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more at the end, so it must be free of side effects. The default limit outlasts the 900
    // frames before the first interstitial load.
    for (int i = 0; i < limit && !done(); ++i) session->step();
    return done();
  }
  bool waitForBanner() {
    return stepUntil([&] { return ads().ini_banner; });
  }
  bool waitForInterstitial() {
    return stepUntil([&] { return ads().int_load; });
  }
  Caller& makeCaller() {
    return testing::existing(dynamic_cast<Caller*>(world().create(caller_type, 0, 0, 0)), "caller");
  }
  // Asks for an interstitial as a music screen does.
  void request(Caller& caller) {
    // Arms the caller's own fallback timer, which the tests expect at -1 once the callback has
    // run. The callback is filled in after the show request; the tests deliver the shown
    // notification in a later step, when it is already in place.
    caller.timer[0] = 150;
    ads().runUser(mediation::kShowInterstitial);
    ads().callback.target = caller.id();
    ads().callback.handler = 1;
  }
  // Steps one frame after queueing, so on return the note has been handled and any timer it set
  // has already counted down once.
  void notify(json note) {
    platform().notify(std::move(note));
    session->step();
  }

  // Declared before the session so that it exists when the session is given its path and is
  // removed only after the session is destroyed.
  testing::TempDir dir{"tt-ads"};
  std::unique_ptr<app::Session> session;
  TypeId caller_type = kNone;
  bool booted = false;
};

// A notification in the SDK's shape; status 1 stands for success and 0 for failure.
json adsNote(std::string_view kind, std::string_view action, int status) {
  return {{"service", "ads"}, {"kind", kind}, {"action", action}, {"status", status}};
}

// The state an ended interstitial leaves: showing is barred, the loaded advert is spent, and both
// the pause (timer 10) and the next load (timer 5) are running. Testing all four tells an end
// apart from a shown notification, after which time_inter is still set.
bool ended(const mediation& m) {
  return !m.time_inter && !m.int_load && m.timer[10] > 0 && m.timer[5] > 0;
}

TEST(Ads, BannerShowsFortyFramesAfterAMusicScreenStarts) {
  Fixture f;
  ASSERT_TRUE(f.booted);
  ASSERT_TRUE(f.waitForBanner());
  ASSERT_TRUE(testing::moveTo(*f.session, f.ids().firstRoom));
  const uint64_t start = *f.frameOf("screen_start", "firstRoom");
  // Runs a few frames past the fortieth, so a second show or placement would break the exact
  // comparisons below.
  f.session->steps(45);

  EXPECT_EQ(f.visibleFrames(1), std::vector<uint64_t>{start + 40});
  const auto placed = f.calls("ads_banner_set_position");
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].frame, start + 40);
  EXPECT_EQ(placed[0].args, json::array({3, 4}));
  EXPECT_EQ(f.debugCount("SET BANNER VIS 1"), 1);
  EXPECT_EQ(f.ads().timer[4], -1) << "showing cancels the removal";
  // The frame asks whether the banner is on display only once it is shown.
  const auto asked = f.calls("ads_banner_on_display");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front().frame, start + 40);
  // Each event is reported twice, once as "1" and once as "tick", and the order counts:
  // before_banner must precede show_banner.
  EXPECT_EQ(f.counters(),
            (std::vector<std::string>{R"({"before_banner":"1"})", R"({"before_banner":"tick"})",
                                      R"({"show_banner":"1"})", R"({"show_banner":"tick"})"}));
}

TEST(Ads, LeavingHidesTheBannerAndRemovesIt750FramesLater) {
  Fixture f;
  ASSERT_TRUE(f.booted);
  ASSERT_TRUE(f.waitForBanner());
  ASSERT_TRUE(testing::moveTo(*f.session, f.ids().firstRoom));
  // One frame past the fortieth, so the banner is up before the screen is left.
  f.session->steps(41);
  // Names the next screen before the move. Heading for the menu hides the banner, while heading
  // for another music screen, as in MovingBetweenMusicScreensKeepsTheBannerUp, does not.
  f.app().g.room_next_ = f.ids().rm_menu;
  ASSERT_TRUE(testing::moveTo(*f.session, f.ids().rm_menu));
  const uint64_t end = *f.frameOf("screen_end", "firstRoom");
  ASSERT_FALSE(f.visibleFrames(0).empty());
  EXPECT_EQ(f.visibleFrames(0).back(), end);
  EXPECT_EQ(f.counters().back(), R"({"after_banner":"tick"})");

  // The limit leaves some slack over the 750 frames, which count from the end of the screen and
  // not from here.
  ASSERT_TRUE(f.stepUntil([&] { return !f.ads().ini_banner; }, 800));
  EXPECT_EQ(f.calls("ads_banner_remove").front().frame, end + 750);
  EXPECT_EQ(f.debugCount("REMOVE BANNER"), 1);
  EXPECT_FALSE(f.ads().ini_banner);

  // Back on a music screen with no banner in place: one is added first,
  // then shown once it has loaded.
  const size_t adds = f.calls("ads_banner_add").size();
  ASSERT_TRUE(testing::moveTo(*f.session, f.ids().firstRoom));
  const uint64_t start = *f.frameOf("screen_start", "firstRoom");
  ASSERT_TRUE(f.stepUntil([&] { return f.ads().ini_banner && f.ads().timer[3] == -1; }, 200));
  const auto added = f.calls("ads_banner_add");
  ASSERT_EQ(added.size(), adds + 1);
  // One frame after the fortieth, at which a banner already in place would have been shown.
  EXPECT_EQ(added.back().frame, start + 41);
  EXPECT_GT(f.visibleFrames(1).back(), added.back().frame);
}

TEST(Ads, ComingBackBeforeTheRemovalShowsTheSameBanner) {
  Fixture f;
  ASSERT_TRUE(f.booted);
  ASSERT_TRUE(f.waitForBanner());
  ASSERT_TRUE(testing::moveTo(*f.session, f.ids().firstRoom));
  f.session->steps(41);
  f.app().g.room_next_ = f.ids().rm_menu;
  ASSERT_TRUE(testing::moveTo(*f.session, f.ids().rm_menu));
  // Well inside the 750 frames, so the removal is still pending on the return.
  f.session->steps(100);
  const size_t adds = f.calls("ads_banner_add").size();
  ASSERT_TRUE(testing::moveTo(*f.session, f.ids().secondRoom));
  // Longer than the whole removal delay: if the return had not cancelled it, the remove call would
  // show up by now.
  f.session->steps(800);
  EXPECT_EQ(f.calls("ads_banner_add").size(), adds);
  EXPECT_TRUE(f.calls("ads_banner_remove").empty());
  // One show for each of the two music screens.
  EXPECT_EQ(f.visibleFrames(1).size(), 2u);
}

TEST(Ads, MovingBetweenMusicScreensKeepsTheBannerUp) {
  Fixture f;
  ASSERT_TRUE(f.booted);
  ASSERT_TRUE(f.waitForBanner());
  ASSERT_TRUE(testing::moveTo(*f.session, f.ids().firstRoom));
  f.session->steps(41);
  // Compared as a count before and after, so hides from earlier in the session do not matter.
  const size_t hides = f.visibleFrames(0).size();
  f.app().g.room_next_ = f.ids().thirdRoom;
  ASSERT_TRUE(testing::moveTo(*f.session, f.ids().thirdRoom));
  const uint64_t end = *f.frameOf("screen_end", "firstRoom");
  f.session->steps(60);
  EXPECT_EQ(f.visibleFrames(0).size(), hides);
  // The second show falls on the very frame the first screen ends, without the forty-frame wait.
  // The first entry is compared with itself, so what is checked is that there are exactly two
  // shows and when the second one came.
  EXPECT_EQ(f.visibleFrames(1), (std::vector<uint64_t>{f.visibleFrames(1).front(), end}));
}

TEST(Ads, InterstitialShownThenClosedRunsTheCallbackOnce) {
  Fixture f;
  ASSERT_TRUE(f.booted);
  ASSERT_TRUE(f.waitForInterstitial());
  EXPECT_EQ(f.calls("ads_interstitial_load").size(), 1u);
  Caller& caller = f.makeCaller();
  f.request(caller);
  // No frame has been stepped since the request: the show call goes out within runUser itself.
  ASSERT_EQ(f.calls("ads_interstitial_show").size(), 1u);
  EXPECT_EQ(f.calls("ads_interstitial_show")[0].args, json::array({""}));

  ASSERT_TRUE(f.stepUntil([&] { return caller.called > 0; }, 60));
  EXPECT_EQ(caller.timer[0], -1) << "the fallback is disarmed";
  // Running the callback clears it, which is why the closed notification that follows cannot run
  // it a second time.
  EXPECT_TRUE(f.ads().callback.target.isNone());
  EXPECT_TRUE(f.ads().time_inter) << "shown is not the end";

  ASSERT_TRUE(f.stepUntil([&] { return !f.ads().time_inter; }, 300));
  EXPECT_EQ(caller.called, 1);
  EXPECT_TRUE(ended(f.ads()));
  EXPECT_EQ(f.counters(),
            (std::vector<std::string>{R"({"before_inter":"1"})", R"({"before_inter":"tick"})",
                                      R"({"after_inter":"1"})", R"({"after_inter":"tick"})"}));
  // Left by the closed notification, which found the callback already used by shown.
  EXPECT_EQ(f.debugCount("mediation: no interstitial callback waiting"), 1);

  // The next one loads 60 frames later but may not show for 900 frames.
  // Timers set by a notification count down in that same frame.
  const uint64_t closed = f.session->nextFrame() - 1;
  ASSERT_TRUE(f.waitForInterstitial());
  // The timer is set to 60 and drops to 59 in the closing frame, so the load comes 59 frames after
  // it. The 900-frame pause below ends after 899 for the same reason.
  EXPECT_EQ(f.calls("ads_interstitial_load").back().frame, closed + 60 - 1);
  // The new advert is loaded by now, so only the pause can be what holds this request back.
  f.request(f.makeCaller());
  EXPECT_EQ(f.calls("ads_interstitial_show").size(), 1u) << "nothing during the pause";
  ASSERT_TRUE(f.stepUntil([&] { return f.ads().time_inter; }, 1000));
  EXPECT_EQ(f.session->nextFrame() - 1, closed + 900 - 1);
  // The advert loaded during the pause is still waiting, so this request shows it at once.
  f.request(f.makeCaller());
  EXPECT_EQ(f.calls("ads_interstitial_show").size(), 2u);
}

// A sequence of notifications after one show request, how often the caller must have been called
// by its end, and whether the request must be over.
struct NoteCase {
  const char* what;
  std::vector<json> notes;
  int called;
  bool ends;
};

TEST(Ads, InterstitialNotificationsRunTheCallbackAndEndTheRequest) {
  // The callback runs on the first shown or closed, whatever its status, and only once. The
  // request ends only with shown 0 or closed 1; shown 1 and closed 0 leave it open, and clicked
  // does neither.
  const std::vector<NoteCase> cases = {
      {"shown 1 then closed 1",
       {adsNote("interstitial", "shown", 1), adsNote("interstitial", "closed", 1)},
       1,
       true},
      {"shown 1 alone", {adsNote("interstitial", "shown", 1)}, 1, false},
      {"failed to show", {adsNote("interstitial", "shown", 0)}, 1, true},
      {"closed 0", {adsNote("interstitial", "closed", 0)}, 1, false},
      {"clicked, then shown 0",
       {adsNote("interstitial", "clicked", 1), adsNote("interstitial", "shown", 0)},
       1,
       true},
      {"a second shown finds no callback",
       {adsNote("interstitial", "shown", 1), adsNote("interstitial", "shown", 1)},
       1,
       false},
  };
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh session for each case, since an ended request leaves timers and flags that would
    // spoil the next one.
    Fixture f(std::make_unique<SilentAds>());
    ASSERT_TRUE(f.booted);
    // Set by hand because the silent SDK never reports a load; without it the request would show
    // nothing and only bring the load forward.
    f.ads().int_load = true;
    Caller& caller = f.makeCaller();
    f.request(caller);
    ASSERT_EQ(f.calls("ads_interstitial_show").size(), 1u);
    for (const json& n : c.notes) f.notify(n);
    EXPECT_EQ(caller.called, c.called);
    EXPECT_EQ(ended(f.ads()), c.ends);
    if (c.ends) {
      // In each case that ends, the ending note is the last one, so its timers have counted down
      // exactly once.
      EXPECT_EQ(f.ads().timer[10], 900 - 1);
      EXPECT_EQ(f.ads().timer[5], 60 - 1);
    }
  }
}

TEST(Ads, CallbackOfAGoneEntityRunsNothing) {
  Fixture f(std::make_unique<SilentAds>());
  ASSERT_TRUE(f.booted);
  f.ads().int_load = true;
  Caller& caller = f.makeCaller();
  f.request(caller);
  // Copied out first, because the entity must not be used once it has been destroyed and a frame
  // has passed.
  const EntityId id = caller.id();
  caller.destroy();
  f.session->step();
  // A new entity may take the slot: the stale id must not reach it.
  Caller& other = f.makeCaller();
  f.notify(adsNote("interstitial", "shown", 1));
  EXPECT_FALSE(f.world().exists(id));
  EXPECT_EQ(other.called, 0);
  // The callback is cleared even though its target is gone, so it cannot linger into the next
  // interstitial.
  EXPECT_TRUE(f.ads().callback.target.isNone());
  EXPECT_EQ(f.ads().callback.handler, kNone);
}

TEST(Ads, LoadFailuresRetryAfter450Frames) {
  services::AdsSdkSettings never;
  // Only the fill modes change, so every request fails but the delays keep their defaults.
  never.banner_fill.mode = services::AdsFill::Mode::kNever;
  never.interstitial_fill.mode = services::AdsFill::Mode::kNever;
  Fixture f(std::make_unique<services::AdsSdk>(never));
  ASSERT_TRUE(f.booted);
  // The first interstitial load is due 900 frames after creation.
  f.session->steps(900 + 495);
  // The steps above cover the 900 frames to the first interstitial load, 450 for the retry and 45
  // for the time a load takes to fail.
  ASSERT_GE(f.calls("ads_banner_add").size(), 2u);
  const auto loads = f.calls("ads_interstitial_load");
  const auto adds = f.calls("ads_banner_add");
  // The retry timer is set by the failure notification and counts down in
  // that same frame.
  const services::AdsSdkSettings d;
  // The default settings serve for the delays because the SDK under test differs from them only in
  // its fill modes. The gap is the time until the failure arrives plus the 449 frames left on the
  // timer after that frame.
  EXPECT_EQ(loads[1].frame - loads[0].frame, uint64_t(d.interstitial_load_frames + 450 - 1));
  EXPECT_EQ(adds[1].frame - adds[0].frame, uint64_t(d.banner_load_frames + 450 - 1));
  EXPECT_FALSE(f.ads().int_load);
  EXPECT_FALSE(f.ads().ini_banner);
  const auto reported = f.counters();
  // At least one, as the number of failures reported depends on how many retries fit into the run.
  EXPECT_GE(std::count(reported.begin(), reported.end(), R"({"no_fill":"inter"})"), 1);
  EXPECT_GE(std::count(reported.begin(), reported.end(), R"({"no_fill":"banner"})"), 1);
}

TEST(Ads, DisabledAdsShowNothingButKeepLoading) {
  Fixture f;
  ASSERT_TRUE(f.booted);
  f.app().g.ad = 0;
  // Waits for a loaded interstitial with adverts already off. This proves that loading goes on,
  // and that the refused request below is due to the setting and not to a missing advert.
  ASSERT_TRUE(f.waitForInterstitial());
  ASSERT_TRUE(testing::moveTo(*f.session, f.ids().firstRoom));
  // Runs past the fortieth frame, where the banner would otherwise appear.
  f.session->steps(60);
  EXPECT_TRUE(f.visibleFrames(1).empty());
  EXPECT_TRUE(f.calls("ads_banner_set_position").empty());
  f.request(f.makeCaller());
  EXPECT_TRUE(f.calls("ads_interstitial_show").empty());
  EXPECT_FALSE(f.calls("ads_banner_add").empty());
}

TEST(Ads, AShowRequestWithNothingLoadedOnlyLoadsSooner) {
  Fixture f(std::make_unique<SilentAds>());
  ASSERT_TRUE(f.booted);
  // The timer must start above 60, or the check that the request shortens it would prove nothing.
  ASSERT_GT(f.ads().timer[5], 60);
  f.ads().runUser(mediation::kShowInterstitial);
  EXPECT_EQ(f.ads().timer[5], 60);
  EXPECT_TRUE(f.calls("ads_interstitial_show").empty());
  // A request that showed nothing must not start the pause between interstitials.
  EXPECT_TRUE(f.ads().time_inter);
}

TEST(Ads, BadNotificationsAreIgnoredWithOneDebugLine) {
  // A notification the controller must not act on, with the number of debug lines it may cause:
  // one when it is malformed or unexpected, none when it is meant for someone else.
  struct Bad {
    const char* what;
    json note;
    int lines;
  };
  const std::vector<Bad> cases = {
      {"no members", {{"service", "ads"}}, 1},
      {"kind not text", {{"service", "ads"}, {"kind", 3}, {"action", "loaded"}, {"status", 1}}, 1},
      {"no action", {{"service", "ads"}, {"kind", "interstitial"}, {"status", 1}}, 1},
      {"status as text",
       {{"service", "ads"}, {"kind", "interstitial"}, {"action", "loaded"}, {"status", "1"}},
       1},
      {"unknown kind", adsNote("video", "loaded", 1), 1},
      {"unknown action", adsNote("interstitial", "expired", 1), 1},
      {"unknown banner action", adsNote("banner", "shown", 1), 1},
      {"no callback set", adsNote("interstitial", "shown", 1), 1},
      {"another service", {{"service", "packs"}, {"status", "complete"}}, 0},
      {"consent is the age gate's", {{"service", "ads"}, {"kind", "consent"}}, 0},
  };
  // One session serves all the cases, since none of them may change the controller; lines and
  // flags are therefore compared with their values just before each note.
  Fixture f(std::make_unique<SilentAds>());
  ASSERT_TRUE(f.booted);
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = f.platform().debugLines().size();
    const mediation& m = f.ads();
    // Copied before the note is sent, because m refers to the live controller.
    const bool int_load = m.int_load, ini_banner = m.ini_banner, time_inter = m.time_inter;
    f.notify(c.note);
    EXPECT_EQ(f.platform().debugLines().size() - before, size_t(c.lines));
    EXPECT_EQ(m.int_load, int_load);
    EXPECT_EQ(m.ini_banner, ini_banner);
    EXPECT_EQ(m.time_inter, time_inter);
  }
}

TEST(Ads, TheApplicationKeyDependsOnTheSystem) {
  // Uses EXPECT with an early return, since ASSERT cannot be used in a lambda that returns a
  // value.
  auto keyOn = [](SystemKind system) {
    Fixture f(nullptr, system);
    const auto inits = f.calls("ads_init");
    EXPECT_EQ(inits.size(), 1u);
    if (inits.empty()) return std::string();
    EXPECT_EQ(inits[0].args.size(), 2u);
    EXPECT_EQ(inits[0].args[1], 0);
    return inits[0].args[0].get<std::string>();
  };
  const std::string ios = keyOn(SystemKind::kIos);
  const std::string windows = keyOn(SystemKind::kWindows);
  EXPECT_EQ(keyOn(SystemKind::kAndroid), windows);
  EXPECT_NE(ios, windows);
  // Checks only the form, nine lowercase hexadecimal digits, so a key can change without breaking
  // the test.
  for (const std::string& key : {ios, windows}) {
    EXPECT_EQ(key.size(), 9u) << key;
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
  }
}

// Collects what the stand-in posts; delivers it all at once, in due order.
class TestOutbox final : public services::Outbox {
 public:
  // Wraps the finished note in a producer so that both kinds of post share one list and one order.
  void post(services::Json note, int delay) override {
    pending.push_back({delay, [note] { return note; }});
  }
  void postWhenDue(Producer make, int delay) override {
    pending.push_back({delay, std::move(make)});
  }
  bool online() const override { return true; }
  std::vector<services::Json> deliver() {
    // Stable, so notes with the same delay keep the order they were posted in; with delays 30, 5
    // and 5, the two fives come first, in posting order.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<services::Json> out;
    // Producers run here and not when posted, so a note reflects the SDK's state at delivery. A
    // null result drops it, which is how the load of a banner removed in the meantime comes to
    // nothing.
    for (auto& [delay, make] : pending)
      if (services::Json n = make(); !n.is_null()) out.push_back(std::move(n));
    pending.clear();
    return out;
  }
  std::vector<std::pair<int, Producer>> pending;
};

// Each case plays a list of calls on one SDK and compares the notes each call leads to, so later
// steps depend on the state left by earlier ones.
TEST(AdsSdk, AnswersAndNotifiesAsTheSdkDoes) {
  struct Step {
    const char* call;
    json args;
    std::vector<json> notes;  // delivered before the next step
    bool deliver = true;      // false: what it posts stays pending
  };
  struct Case {
    const char* what;
    services::AdsSdkSettings settings;
    std::vector<Step> steps;
  };
  services::AdsSdkSettings every2;
  // With every second request filled, the first fails and the second succeeds; banners and
  // interstitials count separately, so both start with a failure.
  every2.banner_fill = {services::AdsFill::Mode::kEveryNth, 2};
  every2.interstitial_fill = {services::AdsFill::Mode::kEveryNth, 2};
  const json none = json::array();
  const std::vector<Case> cases = {
      {"every second request fills",
       every2,
       {{"ads_banner_add", none, {adsNote("banner", "loaded", 0)}},
        {"ads_banner_add", none, {adsNote("banner", "loaded", 1)}},
        {"ads_interstitial_load", none, {adsNote("interstitial", "loaded", 0)}},
        {"ads_interstitial_load", none, {adsNote("interstitial", "loaded", 1)}}}},
      {"a removed banner's load comes to nothing",
       {},
       {{"ads_banner_add", none, {}, false}, {"ads_banner_remove", none, {}}}},
      {"show without a loaded interstitial fails",
       {},
       {{"ads_interstitial_show", json::array({""}), {adsNote("interstitial", "shown", 0)}}}},
      {"a loaded interstitial is shown, then closed",
       {},
       {{"ads_interstitial_load", none, {adsNote("interstitial", "loaded", 1)}},
        {"ads_interstitial_show",
         json::array({""}),
         {adsNote("interstitial", "shown", 1), adsNote("interstitial", "closed", 1)}},
        {"ads_interstitial_show", json::array({""}), {adsNote("interstitial", "shown", 0)}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New for each case but kept across its steps: the last case relies on the closed interstitial
    // being used up, so that a second show fails.
    services::AdsSdk sdk(c.settings);
    TestOutbox out;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.call);
      sdk.call(s.call, s.args, out);
      // A step that does not deliver leaves its notes in the outbox for the next one, which is how
      // the remove gets in before the load's result.
      if (s.deliver) {
        EXPECT_EQ(out.deliver(), s.notes);
      }
    }
  }
}

// Follows one banner from absent through loaded, visible and removed, asking the queries between
// the changes.
TEST(AdsSdk, BannerQueriesFollowItsState) {
  services::AdsSdk sdk;
  TestOutbox out;
  const json none = json::array();
  auto ask = [&](std::string_view call) { return sdk.call(call, none, out); };
  EXPECT_EQ(ask("ads_banner_width"), 320);
  EXPECT_EQ(ask("ads_banner_state"), 0);
  ask("ads_banner_add");
  // The state turns to 1 when the load's note is produced, so it has to be delivered before the
  // query.
  out.deliver();
  EXPECT_EQ(ask("ads_banner_state"), 1);
  // Loaded is not enough: the banner counts as on display only once it has also been set visible.
  EXPECT_EQ(ask("ads_banner_on_display"), false);
  sdk.call("ads_banner_set_visible", json::array({1}), out);
  EXPECT_EQ(ask("ads_banner_visible"), true);
  EXPECT_EQ(ask("ads_banner_on_display"), true);
  ask("ads_banner_remove");
  EXPECT_EQ(ask("ads_banner_state"), 0);
  EXPECT_EQ(ask("ads_banner_on_display"), false);
  // An unknown call answers null instead of failing.
  EXPECT_EQ(sdk.call("no_such_call", none, out), nullptr);
  sdk.call("ads_init", json::array({"00000000a", 0}), out);
  EXPECT_EQ(sdk.appKey(), "00000000a");
}

TEST(Ads, BannerFrameSurroundsTheBannerAndScalesWithIt) {
  struct Corner {
    size_t index;
    float x, y, alpha;
  };
  // A 640-wide banner: hard 2, soft 10, half 5.
  const auto strip = bannerFrame(10, 20, 640, 100);
  // The banner spans x 10 to 650 and y 20 to 120. The hard edge lies 2 outside it, at 8 and 652
  // across and 18 and 122 down. Soft corners go 10 further on one axis and 5 on the other: entry 9
  // is 652 + 10 = 662 and 122 + 5 = 127, entry 13 is 8 - 5 = 3 and 122 + 10 = 132.
  const std::vector<Corner> corners = {
      {0, 652, 122, 1}, {1, 8, 122, 1},      {3, 8, 18, 1},      {5, 657, 8, 0.2f},
      {8, 652, 19, 1},  {9, 662, 127, 0.2f}, {12, 651, 122, 1},  {13, 3, 132, 0.2f},
      {16, 8, 121, 1},  {17, -2, 13, 0.2f},  {20, 657, 8, 0.2f},
  };
  for (const Corner& c : corners) {
    SCOPED_TRACE(c.index);
    EXPECT_FLOAT_EQ(strip[c.index].x, c.x);
    EXPECT_FLOAT_EQ(strip[c.index].y, c.y);
    EXPECT_FLOAT_EQ(strip[c.index].alpha, c.alpha);
  }
  // The soft edge has the same colour as the hard one, so the fade comes from alpha alone.
  for (const StripVertex& v : strip) EXPECT_EQ(v.color, Color::rgb(0xE9FFA6));
}

}  // namespace
}  // namespace tt::game
