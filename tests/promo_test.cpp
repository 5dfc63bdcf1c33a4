// The cross-promotion badge's timing on the menu, on Windows (built-in
// defaults, no service) and on Android (a scripted promotion service).
#include "app/headless_session.h"
#include "game/age/age_input.h"
#include "game/promo/ipromo.h"
#include "platform/services/service.h"
#include "tests/support/boot.h"
#include "tests/support/grown_ups.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tt::game {
namespace {

using app::Session;
using headless::HeadlessPlatform;
using nlohmann::json;

// What the promotion service answers; every call is counted by frame.
struct PromoAnswers {
  bool validate = true;
  std::string promo = "tiny_drums";
  // Both are in seconds: at 30 frames a second, 3 gives the 90 frames and 20 the 600 that the
  // timing cases expect.
  int life = 3, pause = 20;
  std::string link = "https://promo.example/tiny_drums";
  bool playing_ad = false;
};

// Holds references to the answers and the call list, not copies. A test can therefore change an
// answer after the session is built and the next call returns the new value, but both objects must
// outlive the service.
class FakePromo final : public services::Service {
 public:
  FakePromo(const PromoAnswers& a, std::vector<std::string>& calls) : a_(a), calls_(calls) {}
  std::string_view name() const override { return "promo"; }
  json call(std::string_view call, const json&, services::Outbox&) override {
    // Noted before the name is matched, so calls that fall through to the null reply, such as
    // promo_init, are listed as well.
    calls_.emplace_back(call);
    if (call == "promo_validate") return a_.validate;
    if (call == "promo_get") return a_.promo;
    if (call == "promo_life") return a_.life;
    if (call == "promo_pause") return a_.pause;
    if (call == "promo_link") return a_.link;
    if (call == "promo_is_playing_ad") return a_.playing_ad;
    return nullptr;
  }

 private:
  const PromoAnswers& a_;
  std::vector<std::string>& calls_;
};

// Owns one booted session in its own folder, with the scripted service's answers and the calls it
// received. Tests step it and look the badge up again each time, since the entity comes and goes.
class Badge {
 public:
  Badge(SystemKind system, bool with_service = true) {
    platform::RunConfig c;
    c.system = system;
    c.data_dir = dir_.path();
    c.assets_copied_frame = 1;
    c.connection_ready_frame = c.remote_config_frame = -1;
    s = std::make_unique<Session>(c);
    // Added before boot(), so the service is already in place when the game starts.
    if (with_service) s->platform().addService(std::make_unique<FakePromo>(answers, calls));
    s->platform().trace().setKeep(true);
    s->boot();
  }
  World& world() { return s->world(); }
  // Null while no badge exists, which the tests use as their check for its presence. The pointer
  // is good only until the badge ends, so it is fetched anew after stepping.
  ipromo* badge() { return static_cast<ipromo*>(world().first(world().types().idOf<ipromo>())); }
  ipromo_control& control() {
    // Dereferenced without a check, so call this only while the control entity exists.
    return *static_cast<ipromo_control*>(world().first(world().types().idOf<ipromo_control>()));
  }
  void toMenu() {
    world().gotoScreen(s->app().ids.rm_menu);
    s->step();
  }
  // Steps until `done` or `limit` frames; the frames it took, or nullopt.
  template <class F>
  std::optional<int> framesUntil(F&& done, int limit = 2000) {
    // The condition is tested before each step: 0 means it already held, and a limit of 400 tests
    // the states after 0 to 399 steps.
    for (int n = 0; n < limit; ++n) {
      if (done()) return n;
      s->step();
    }
    return std::nullopt;
  }
  void notifyReady() {
    // The notification travels with a step, so calling this uses up one frame, which callers that
    // count frames must add.
    s->step([](HeadlessPlatform& p) { p.notify({{"service", "promo"}, {"event", "ready"}}); });
  }
  std::vector<json> trace(std::string_view key) {
    return testing::traced(s->platform().trace(), key);
  }

  // Members are destroyed in reverse order: the session goes first, then the calls and answers its
  // service refers to, and the folder last.
  testing::TempDir dir_{"tt-promo"};
  PromoAnswers answers;
  std::vector<std::string> calls;
  std::unique_ptr<Session> s;
};

// Frames from a badge's creation to its departure, to its end, and from
// its end to the next poll that creates one.
struct Life {
  std::optional<int> to_departure, departure_length, to_next_badge;
};

// Call it with a badge on screen. Each wait starts where the one before stopped, so the three
// counts follow one another without a gap, and a successful return leaves the next badge present.
Life followBadge(Badge& b) {
  Life life;
  life.to_departure =
      b.framesUntil([&] { return !b.badge() || b.badge()->trackName() == kPromoLeave; });
  life.departure_length = b.framesUntil([&] { return b.badge() == nullptr; });
  life.to_next_badge = b.framesUntil([&] { return b.badge() != nullptr; });
  return life;
}

TEST(Promo, BadgeTimingCases) {
  struct Case {
    const char* name;
    SystemKind system;
    bool ready_note;  // the service reports ready after the menu starts
    int life, pause;  // seconds, from the service
    int to_first_badge, to_departure, to_next_badge;
  };
  const Case cases[] = {
      // Windows: no service answer; built-in 150 frames of life, 300 of pause.
      {"windows", SystemKind::kWindows, false, 3, 20, 30, 150, 300},
      // Android: the service's life of 3 s and pause of 20 s; ready comes
      // with the first menu, so the first poll waits 60 frames.
      {"android 3 s, 20 s", SystemKind::kAndroid, true, 3, 20, 60, 90, 600},
      {"android 5 s, 10 s", SystemKind::kAndroid, true, 5, 10, 60, 150, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Badge b(c.system, c.system != SystemKind::kWindows);
    b.answers.life = c.life;
    b.answers.pause = c.pause;
    ASSERT_TRUE(testing::bootToMenu(*b.s));
    ASSERT_EQ(b.badge(), nullptr);
    // The session is already on the menu; entering it again starts the wait at a known frame.
    b.toMenu();
    int waited = 0;  // frames since the wait began: the menu's start, or the notification's frame
    if (c.ready_note) {
      b.notifyReady();
      waited = 1;
    }
    // A timeout becomes a large negative number, -999 after a notification, which can't match an
    // expected wait.
    waited += b.framesUntil([&] { return b.badge() != nullptr; }).value_or(-1000);
    EXPECT_EQ(waited, c.to_first_badge);
    ASSERT_NE(b.badge(), nullptr);
    EXPECT_EQ(b.badge()->depth, kPromoDepth);
    const Life life = followBadge(b);
    EXPECT_EQ(life.to_departure, c.to_departure);
    // The departure's 12 frames, the first shown in the frame it starts.
    EXPECT_EQ(life.departure_length, 11) << "the departure track plays to its end";
    EXPECT_EQ(life.to_next_badge, c.to_next_badge);
  }
  {
    SCOPED_TRACE("windows asks the service for nothing but promo_init");
    // Here Windows does get the service, so a stray call would show up in the list. It stays at
    // one promo_init through the first badge, the pause and the arrival of the second.
    Badge b(SystemKind::kWindows);
    ASSERT_TRUE(testing::bootToMenu(*b.s));
    b.toMenu();
    b.framesUntil([&] { return b.badge() != nullptr; });
    followBadge(b);
    EXPECT_EQ(b.calls, std::vector<std::string>{"promo_init"});
  }
}

TEST(Promo, NoBadgeWhenThePollFails) {
  struct Case {
    const char* name;
    SystemKind system;
    bool online, ads, ready, validate;
  };
  // Each row breaks one condition and leaves the others good, so a missing badge can be put down
  // to that condition.
  const Case cases[] = {
      {"offline", SystemKind::kWindows, false, true, true, true},
      {"ads off", SystemKind::kWindows, true, false, true, true},
      {"service not ready", SystemKind::kAndroid, true, true, false, true},
      {"validation refused", SystemKind::kAndroid, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Badge b(c.system);
    b.answers.validate = c.validate;
    ASSERT_TRUE(testing::bootToMenu(*b.s));
    b.s->platform().setOnline(c.online);
    b.s->app().g.ad = c.ads ? 1 : 0;
    b.toMenu();
    if (c.ready) b.notifyReady();
    // 400 frames reach well past the first poll, which comes after 30 frames on Windows and 60 on
    // Android.
    EXPECT_EQ(b.framesUntil([&] { return b.badge() != nullptr; }, 400), std::nullopt);
    EXPECT_GT(b.control().timer[kPromoPollTimer], 0) << "polling goes on";
    EXPECT_LE(b.control().timer[kPromoPollTimer], kPromoPollFrames);
  }
}

TEST(Promo, EmptyPromoLeavesAtOnceAndTheDefaultPauseFollows) {
  Badge b(SystemKind::kAndroid);
  b.answers.promo = std::string(kEmptyPromo);
  ASSERT_TRUE(testing::bootToMenu(*b.s));
  b.toMenu();
  b.notifyReady();
  // The timer counts down, so it equals the full pause only when just set. The result is dropped
  // here because the next check reports a timeout.
  b.framesUntil([&] { return b.control().timer[kPromoPollTimer] == kPromoDefaultPause; }, 200);
  EXPECT_EQ(b.control().timer[kPromoPollTimer], kPromoDefaultPause);
  EXPECT_EQ(b.badge(), nullptr);
}

TEST(Promo, OnlyTheMenuShowsABadgeAndLeavingItEndsTheBadge) {
  Badge b(SystemKind::kWindows);
  ASSERT_TRUE(testing::bootToMenu(*b.s));
  b.toMenu();
  b.framesUntil([&] { return b.badge() != nullptr; });
  ASSERT_NE(b.badge(), nullptr);
  ASSERT_TRUE(testing::moveTo(*b.s, b.s->app().ids.rm_parental));
  EXPECT_EQ(b.badge(), nullptr);
  // 1000 frames outlast the built-in pause of 300, so a poll running on this screen would have had
  // time to make a badge.
  EXPECT_EQ(b.framesUntil([&] { return b.badge() != nullptr; }, 1000), std::nullopt);
  // Back on the menu during the pause: the 30-frame wait replaces it.
  b.toMenu();
  EXPECT_EQ(b.control().timer[kPromoPollTimer], kPromoScreenWaitFrames);
}

// A badge coming back on the same visit plays the animation the first one
// read (no new images: no JSON parsed, no picture decoded again); leaving
// the menu frees it.
TEST(Promo, ABadgeComingBackKeepsItsAnimationUntilTheMenuEnds) {
  Badge b(SystemKind::kWindows);
  ASSERT_TRUE(testing::bootToMenu(*b.s));
  b.toMenu();
  b.framesUntil([&] { return b.badge() != nullptr; });
  ASSERT_NE(b.badge(), nullptr);
  // The id is copied because this badge is gone by the time it is compared.
  const ImageId first = b.badge()->image;
  ASSERT_TRUE(b.world().images().exists(first));
  const Life life = followBadge(b);
  ASSERT_TRUE(life.to_next_badge);
  // Taken with the second badge already present. Since a new image would move the next free id,
  // finding it unchanged one step later shows that nothing was loaded.
  const ImageId next_free = b.world().images().nextId();
  EXPECT_EQ(b.badge()->image, first);
  b.s->step();
  EXPECT_EQ(b.world().images().nextId(), next_free) << "the second badge loaded images";
  ASSERT_TRUE(testing::moveTo(*b.s, b.s->app().ids.rm_parental));
  EXPECT_FALSE(b.world().images().exists(first));
}

TEST(Promo, TapOpensTheLinkBehindTheGateButNothingWhileAnAdvertPlays) {
  struct Case {
    SystemKind system;
    bool playing_ad;
    std::optional<std::string> url;
  };
  // Windows opens the built-in address although the attached service offers another; Android takes
  // the service's link, unless an advert is playing.
  const Case cases[] = {
      {SystemKind::kWindows, false, std::string(promo_placeholder_url())},
      {SystemKind::kAndroid, false, "https://promo.example/tiny_drums"},
      {SystemKind::kAndroid, true, std::nullopt},
  };
  for (const Case& c : cases) {
    Badge b(c.system);
    b.answers.playing_ad = c.playing_ad;
    ASSERT_TRUE(testing::bootToMenu(*b.s));
    b.toMenu();
    b.notifyReady();
    b.framesUntil([&] { return b.badge() != nullptr; });
    ASSERT_NE(b.badge(), nullptr);
    // Waits for the arrival animation to finish, so that the position read next is that of the
    // resting badge.
    b.framesUntil([&] { return !b.badge() || b.badge()->trackName() == kPromoIdle; });
    ASSERT_NE(b.badge(), nullptr);
    const float x = b.badge()->x, y = b.badge()->y;
    // Drops the lines from boot and menu, leaving only what the tap causes.
    b.s->platform().trace().clearLines();
    b.s->step([&](HeadlessPlatform& p) { p.touch(0, x, y, true); });
    b.s->step([](HeadlessPlatform& p) { p.release(0); });
    EXPECT_TRUE(b.trace("url").empty()) << "nothing opens before the gate";
    // With an advert playing, the tap should raise no gate; the block is then skipped and the
    // counts below must show no address opened.
    if (game::gate_answer_btn* right = testing::gateAnswer(b.world(), true)) {
      const float ax = right->x, ay = right->y;
      b.s->step([&](HeadlessPlatform& p) { p.touch(0, ax, ay, true); });
      b.s->step([](HeadlessPlatform& p) { p.release(0); });
      b.framesUntil([&] { return !b.trace("url").empty(); }, testing::kPressFrames);
    }
    const auto urls = b.trace("url");
    EXPECT_EQ(urls.size(), c.url ? 1u : 0u);
    if (c.url && !urls.empty()) {
      EXPECT_EQ(urls[0]["url"], *c.url);
    }
    EXPECT_TRUE(b.trace("message").empty()) << "no message box to the child";
    const auto& lines = b.s->platform().debugLines();
    // The debug line tells a tap that was refused from one that never reached the badge.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kTapIgnoredLine), c.playing_ad ? 1 : 0);
    EXPECT_NE(b.badge(), nullptr) << "the badge stays";
  }
}

}  // namespace
}  // namespace tt::game
