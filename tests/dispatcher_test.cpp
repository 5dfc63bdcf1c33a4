/*
 * Checks how touches and the back key travel from the headless platform through the dispatcher to
 * entities in a running session. A test places probes in layout coordinates, gives the input of
 * one frame in a lambda, lets the session step, then compares what the probes recorded with what
 * it expects. The session lives for the whole test, so where a loop makes new probes on the same
 * screen it destroys them and steps once before the next case. The last test also covers the
 * platform's direct handlers, which bypass the dispatcher.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/headless_session.h"
#include "game/ui/mt_obj.h"
#include "game/ui/mt_pool.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"

namespace tt::game {
namespace {

using app::Session;
using headless::HeadlessPlatform;
using platform::RunConfig;
using Point = std::pair<float, float>;

// An interface entity that writes down every handler the dispatcher runs,
// with the pointer fields as the handler saw them.
class Probe : public mtObj {
 public:
  void onPress() override {
    log.push_back("press " + std::to_string(mt_devId_p));
    // Copied now because later frames overwrite these fields as the pointer moves.
    press_at = {mt_mouse_x, mt_mouse_y};
    press_prev = {mt_mouse_xprev, mt_mouse_yprev};
    over_at_press = mt_over;
  }
  void onRelease() override { log.push_back("release " + std::to_string(mt_devId_p)); }
  // Kept out of the log, so that the log holds only what concerns the probe's own press.
  void onGlobalPress() override { global_presses.push_back({mt_mouse_x, mt_mouse_y}); }
  void onGlobalRelease() override {
    // A probe that is not global gets this as well, when the pointer that owns it lifts, and only
    // then is it logged. A global one gets it for each lift and just counts.
    if (!mt_global) log.push_back("global release " + std::to_string(mt_devId_p));
    ++global_releases;
  }

  std::vector<std::string> log;
  Point press_at{}, press_prev{};
  bool over_at_press = false;
  std::vector<Point> global_presses;
  int global_releases = 0;
};

// Not an interface entity: reached by the platform's direct handlers only.
class DirectProbe : public Obj {
 public:
  void onPress() override { ++presses; }
  int presses = 0;
};

// Counts the back keys it receives; whether it asks for them is set per instance through
// track_back_key.
class BackProbe : public Obj {
 public:
  void onBackKey() override { ++backs; }
  int backs = 0;
};

// A Windows session on a screen of its own where pointers reach entities
// through the dispatcher alone, as on the menu, with a 100 x 100 box image
// for probes.
class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RunConfig c;
    c.data_dir = dir_.path();
    c.assets_copied_frame = c.connection_ready_frame = c.remote_config_frame = -1;
    s_ = std::make_unique<Session>(c);
    TypeRegistry& types = world().types();
    types.add<Probe, mtObj>("probe");
    types.add<DirectProbe, void>("direct_probe");
    types.add<BackProbe, void>("back_probe");
    ImageDesc box;
    box.width = box.height = 100;
    box_ = world().images().add(box);
    test_screen_ = testing::addTestScreen(world(), testing::Delivery::kDispatcherOnly);
    // A fatal failure here keeps the test body from running, so tests can rely on a session that
    // has reached the test screen.
    ASSERT_TRUE(testing::bootToMenu(*s_));
    ASSERT_TRUE(testing::moveTo(*s_, test_screen_));
  }

  // Valid only once SetUp has made the session.
  World& world() { return s_->world(); }

  // Probes sit far in front of anything the screen itself places.
  Probe& probe(float x, float y, int depth) {
    // The position is the box's top-left corner: a probe at 100, 100 reaches to 200 both ways, so
    // a touch at 120, 180 is on it. The reference must not be used once the probe is destroyed and
    // a step has passed.
    auto* p = world().create<Probe>(x, y, depth);
    p->image = box_;
    return *p;
  }

  // Layout point -> window pixel, through the current view.
  Point window(float lx, float ly) {
    // Takes off the view's origin, scales by port size over view size, then adds the port's
    // origin. With a view at 0 that is 1000 wide, shown in a port 500 wide starting at 20, layout
    // x 150 becomes 20 + 150 * 500 / 1000 = 95.
    const ViewPort& v = world().view;
    return {v.port_x + (lx - v.x) * v.port_w / v.w, v.port_y + (ly - v.y) * v.port_h / v.h};
  }
  // Calling this for a pointer that is already down moves it, which is how the tests drag.
  void down(HeadlessPlatform& p, int k, float lx, float ly) {
    const auto [wx, wy] = window(lx, ly);
    p.touch(k, wx, wy, true);
  }
  // Carries a position too, so a pointer can lift somewhere other than where it was last seen.
  void up(HeadlessPlatform& p, int k, float lx, float ly) {
    const auto [wx, wy] = window(lx, ly);
    p.touch(k, wx, wy, false);
  }
  template <class F>
  void frame(F&& input) {
    // All input given in one lambda belongs to the same frame; a down and an up in it make a tap
    // within that frame.
    s_->step(std::forward<F>(input));
  }

  // Declared before the session so that it is destroyed after it, and the data folder outlives its
  // user.
  testing::TempDir dir_;
  std::unique_ptr<Session> s_;
  ImageId box_ = kNoImage;
  ScreenId test_screen_ = kNone;
};

using Log = std::vector<std::string>;

TEST_F(DispatcherTest, OfTwoTouchesInOneFrameOnlyTheNearerEntityIsEverPressed) {
  struct Case {
    const char* name;
    int near_pointer;  // the pointer that lands on the nearer probe
    bool near_created_first;
  };
  const Case cases[] = {
      {"nearer under pointer 0, made first", 0, true},
      {"nearer under pointer 0, made last", 0, false},
      {"nearer under pointer 3, made first", 3, true},
      {"nearer under pointer 3, made last", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe* near_probe = nullptr;
    Probe* far_probe = nullptr;
    // Both orders of creation are tried, so the outcome can only follow depth.
    if (c.near_created_first) {
      near_probe = &probe(100, 100, -20);
      far_probe = &probe(300, 100, -10);
    } else {
      far_probe = &probe(300, 100, -10);
      near_probe = &probe(100, 100, -20);
    }
    // The nearer probe gets the lower pointer number in two cases and the higher in the others, so
    // pointer order cannot decide either.
    const int far_pointer = c.near_pointer == 0 ? 1 : 0;
    frame([&](HeadlessPlatform& p) {
      down(p, c.near_pointer, 150, 150);
      down(p, far_pointer, 350, 150);
    });
    // Both pointers stay down for three more frames, in which a delayed press on the farther probe
    // would show.
    s_->steps(3);
    frame([&](HeadlessPlatform& p) {
      up(p, c.near_pointer, 150, 150);
      up(p, far_pointer, 350, 150);
    });
    s_->steps(3);
    const std::string k = std::to_string(c.near_pointer);
    EXPECT_EQ(near_probe->log, (Log{"press " + k, "release " + k, "global release " + k}));
    EXPECT_TRUE(far_probe->log.empty());
    // -1 means that no pointer owns the probe: the second touch is lost, not queued.
    EXPECT_EQ(far_probe->mt_devId_p, -1);
    near_probe->destroy();
    far_probe->destroy();
    // Lets the session clear the destroyed probes before the next pair is made.
    s_->step();
  }
}

TEST_F(DispatcherTest, OverlappingEntitiesGoToTheLowestDepthThenToTheFirstMade) {
  struct Case {
    int first_depth, second_depth;
    bool first_wins;
  };
  // A dialog button over its screen locker, both ways round, and a tie.
  const Case cases[] = {{-97, -101, false}, {-101, -97, true}, {-50, -50, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first_depth) + " then " + std::to_string(c.second_depth));
    Probe& first = probe(100, 100, c.first_depth);
    Probe& second = probe(150, 150, c.second_depth);
    // 170, 170 lies in both boxes, which span 100 to 200 and 150 to 250. With depths -97 and -101
    // the second wins although it was made later.
    frame([&](HeadlessPlatform& p) { down(p, 2, 170, 170); });
    Probe& winner = c.first_wins ? first : second;
    Probe& loser = c.first_wins ? second : first;
    EXPECT_EQ(winner.log, Log{"press 2"});
    EXPECT_TRUE(loser.log.empty());
    frame([&](HeadlessPlatform& p) { p.release(2); });
    first.destroy();
    second.destroy();
    s_->step();
  }
}

TEST_F(DispatcherTest, PressSeesItsPointerAndTheOwnerFollowsItUntilItLiftsAnywhere) {
  struct Case {
    const char* name;
    Point lift_at;
    Log expected;
  };
  const Case cases[] = {
      {"lifted on the entity", {120, 180}, {"press 1", "release 1", "global release 1"}},
      {"lifted off the entity", {500, 400}, {"press 1", "global release 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe& e = probe(100, 100, -30);
    // Planted values: at the press the previous position takes over whatever the fields held
    // before, here 7, 8, and not an earlier place of the pointer.
    e.mt_mouse_x = 7;
    e.mt_mouse_y = 8;
    frame([&](HeadlessPlatform& p) { down(p, 1, 110, 120); });
    EXPECT_EQ(e.press_at, (Point{110, 120}));
    EXPECT_EQ(e.press_prev, (Point{7, 8}));
    EXPECT_TRUE(e.over_at_press);
    EXPECT_EQ(e.mt_devId_p, 1);

    frame([&](HeadlessPlatform& p) { down(p, 1, 400, 300); });  // moves off
    EXPECT_FALSE(e.mt_over);
    EXPECT_EQ((Point{e.mt_mouse_x, e.mt_mouse_y}), (Point{400, 300}));
    // Each move shifts the pair by one: 400, 300 is current and the press position has become the
    // previous one.
    EXPECT_EQ((Point{e.mt_mouse_xprev, e.mt_mouse_yprev}), (Point{110, 120}));
    frame([&](HeadlessPlatform& p) { down(p, 1, 130, 130); });  // and back on
    EXPECT_TRUE(e.mt_over);

    frame([&](HeadlessPlatform& p) { up(p, 1, c.lift_at.first, c.lift_at.second); });
    // A release needs the pointer to lift on the entity; the global release comes wherever it
    // lifts.
    EXPECT_EQ(e.log, c.expected);
    // Cleared even when the lift was on the entity.
    EXPECT_FALSE(e.mt_over);
    EXPECT_EQ(e.mt_devId_p, -1);
    e.destroy();
    s_->step();
  }
}

TEST_F(DispatcherTest, TapWithinOneFrameIsAPressOnlyAndTheEntityStaysOwned) {
  Probe& e = probe(100, 100, -30);
  frame([&](HeadlessPlatform& p) {
    down(p, 0, 150, 150);
    up(p, 0, 150, 150);
  });
  // The lift in the same frame goes undelivered, so the press stays open with no finger on the
  // screen.
  EXPECT_EQ(e.log, Log{"press 0"});
  EXPECT_EQ(e.mt_devId_p, 0);
  s_->steps(5);
  EXPECT_EQ(e.mt_devId_p, 0);

  // The next lift of that pointer, wherever it went down, ends the press.
  frame([&](HeadlessPlatform& p) { down(p, 0, 600, 400); });
  frame([&](HeadlessPlatform& p) { up(p, 0, 600, 400); });
  // 600, 400 is off the entity, so there is no plain release, only the global one that ends the
  // ownership.
  EXPECT_EQ(e.log, (Log{"press 0", "global release 0"}));
  EXPECT_EQ(e.mt_devId_p, -1);
}

TEST_F(DispatcherTest, NewPointerOnAnOwnedEntityTakesOverItsPress) {
  Probe& e = probe(100, 100, -30);
  frame([&](HeadlessPlatform& p) { down(p, 0, 150, 150); });
  frame([&](HeadlessPlatform& p) { down(p, 4, 160, 160); });
  EXPECT_EQ(e.mt_devId_p, 4);
  // Pointer 0 no longer owns the entity, so its lift brings nothing, even on top of it.
  frame([&](HeadlessPlatform& p) { up(p, 0, 150, 150); });
  EXPECT_EQ(e.log, (Log{"press 0", "press 4"}));
  frame([&](HeadlessPlatform& p) { up(p, 4, 160, 160); });
  EXPECT_EQ(e.log, (Log{"press 0", "press 4", "release 4", "global release 4"}));
}

TEST_F(DispatcherTest, DisabledEntityGetsNothingAndKeepsItsPressForLater) {
  Probe& e = probe(100, 100, -30);
  frame([&](HeadlessPlatform& p) { down(p, 0, 150, 150); });
  // Disabled in mid-press, so the move, the lift and a new touch all pass it by.
  e.mt_enable = false;
  frame([&](HeadlessPlatform& p) { down(p, 0, 170, 170); });
  EXPECT_EQ((Point{e.mt_mouse_x, e.mt_mouse_y}), (Point{150, 150}));  // not tracked
  frame([&](HeadlessPlatform& p) { up(p, 0, 170, 170); });
  frame([&](HeadlessPlatform& p) {
    down(p, 1, 150, 150);  // a new touch on it is not delivered either
    up(p, 1, 150, 150);
  });
  EXPECT_EQ(e.log, Log{"press 0"});
  EXPECT_EQ(e.mt_devId_p, 0);

  e.mt_enable = true;
  frame([&](HeadlessPlatform& p) { down(p, 0, 600, 400); });
  // The touch began away from the entity, so no second press is logged. The lift at 140, 140 is on
  // it and still ends the old press with both releases.
  frame([&](HeadlessPlatform& p) { up(p, 0, 140, 140); });
  EXPECT_EQ(e.log, (Log{"press 0", "release 0", "global release 0"}));
  EXPECT_EQ(e.mt_devId_p, -1);
}

TEST_F(DispatcherTest, PreciseEntityIsHitOnItsSolidPixelsOnly) {
  ImageDesc ring;  // 4 x 4, solid on the border only
  ring.width = ring.height = 4;
  ring.mask = Mask::fromBytes(std::vector<uint8_t>{1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1});
  Probe& e = probe(100, 100, -30);
  e.image = world().images().add(ring);
  e.xscale = e.yscale = 25;  // 100 x 100 units, the hole 50 x 50 in the middle
  struct Case {
    bool precise;
    Point at;
    bool pressed;
  };
  // A layout point becomes an image pixel by offset over scale: (150 - 100) / 25 = 2 falls in the
  // hole, (110 - 100) / 25 = 0.4 on the border. Without mt_prec the whole box counts, hole
  // included.
  const Case cases[] = {
      {false, {150, 150}, true}, {true, {150, 150}, false}, {true, {110, 110}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.precise) + " at " + std::to_string(c.at.first));
    e.log.clear();
    e.mt_prec = c.precise;
    frame([&](HeadlessPlatform& p) {
      down(p, 0, c.at.first, c.at.second);
      up(p, 0, c.at.first, c.at.second);
    });
    // A tap within one frame leaves the probe owned, so other entries may follow in a later case;
    // only presses are counted.
    EXPECT_EQ(std::count(e.log.begin(), e.log.end(), "press 0"), c.pressed ? 1 : 0);
  }
}

TEST_F(DispatcherTest, GlobalEntityGetsEveryTouchWithItsPosition) {
  // Covers 900 to 1000 by 450 to 550, where no touch of this test lands, so whatever it receives
  // comes from being global.
  Probe& g = probe(900, 450, -30);
  g.mt_global = true;
  // Planted to show that global presses leave the previous position alone.
  g.mt_mouse_xprev = 3;
  const Point at[kPointerCount] = {{10, 20}, {110, 120}, {210, 220}, {310, 320}, {410, 420}};
  frame([&](HeadlessPlatform& p) {
    for (int k = 0; k < kPointerCount; ++k) down(p, k, at[k].first, at[k].second);
  });
  // Five touches in one frame all arrive, in pointer order, unlike ordinary presses, of which a
  // frame delivers one.
  EXPECT_EQ(g.global_presses, std::vector<Point>(at, at + kPointerCount));
  EXPECT_EQ(g.mt_globalDevId, 4);
  EXPECT_TRUE(g.log.empty());
  EXPECT_EQ(g.mt_mouse_xprev, 3);

  frame([&](HeadlessPlatform& p) { down(p, 4, 500, 100); });
  EXPECT_EQ((Point{g.mt_mouse_x, g.mt_mouse_y}), (Point{500, 100}));

  frame([&](HeadlessPlatform& p) {
    for (int k = 0; k < kPointerCount; ++k) p.release(k);
  });
  // One for each lifted pointer, not just for the last that went down.
  EXPECT_EQ(g.global_releases, kPointerCount);
  // Still the last pointer that went down, followed while it moves.
  frame([&](HeadlessPlatform& p) { up(p, 4, 600, 200); });
  EXPECT_EQ(g.mt_globalDevId, 4);
  EXPECT_EQ((Point{g.mt_mouse_x, g.mt_mouse_y}), (Point{600, 200}));
}

TEST_F(DispatcherTest, BackKeyGoesToTheNearestEntityThatAsksBelowTheLimit) {
  struct Asker {
    int depth;
    std::optional<bool> track;
  };
  struct Case {
    const char* name;
    std::vector<Asker> askers;
    // The lower depth wins among those that ask. Entities that do not ask are passed over and do
    // not block the key, so depth 10 can win behind -100 and -90.
    int winner;  // index; -1: dropped
  };
  const Case cases[] = {
      {"dialog over the background", {{1, true}, {-100, true}}, 1},
      {"equal depths: the first found", {{-5, true}, {-5, true}}, 0},
      {"at the limit", {{kBackKeyDepthLimit, true}}, -1},
      {"just below the limit", {{kBackKeyDepthLimit - 1, true}}, 0},
      {"nobody asks", {{-100, false}, {-50, std::nullopt}}, -1},
      {"nearer ones that do not ask", {{-100, false}, {-90, std::nullopt}, {10, true}}, 2},
  };
  // The background, on every screen, asks for the key; these cases stand alone.
  world().forEach(world().types().find("bg"), [](Entity& e) { e.track_back_key.reset(); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BackProbe*> probes;
    for (const Asker& a : c.askers) {
      auto* p = world().create<BackProbe>(0, 0, a.depth);
      // False and unset both mean that the probe does not ask.
      p->track_back_key = a.track;
      probes.push_back(p);
    }
    frame([](HeadlessPlatform& p) { p.key("back"); });
    // Checks the losers too: the key goes to one probe at most, and a winner of -1 matches no
    // index, so all must stay at 0.
    for (size_t i = 0; i < probes.size(); ++i)
      EXPECT_EQ(probes[i]->backs, static_cast<int>(i) == c.winner ? 1 : 0) << i;
    for (BackProbe* p : probes) p->destroy();
    s_->step();
  }
}

TEST_F(DispatcherTest, DirectPointerHandlersAreOffOnTheMenuScreensOnly) {
  const Ids& ids = s_->app().ids;
  struct Case {
    ScreenId screen;
    bool direct;
  };
  const Case cases[] = {{ids.rm_menu, false},      {ids.rm_parental, false},
                        {ids.rm_age_input, false}, {ids.rm_langSel, false},
                        {ids.firstRoom, true},     {ids.secondRoom, true},
                        {ids.thirdRoom, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(s_->app().screenName(c.screen)));
    ASSERT_TRUE(testing::moveTo(*s_, c.screen));
    // Made after the move, so that the probes stand on the screen under test.
    auto* direct = world().create<DirectProbe>(100, 100, -30);
    direct->image = box_;
    Probe& dispatched = probe(300, 100, -30);
    // Pointer 0 lands on the direct probe and pointer 1 on the dispatched one, so a single frame
    // tests both routes.
    frame([&](HeadlessPlatform& p) {
      down(p, 0, 150, 150);
      down(p, 1, 350, 150);
    });
    frame([&](HeadlessPlatform& p) {
      p.release(0);
      p.release(1);
    });
    EXPECT_EQ(direct->presses, c.direct ? 1 : 0);
    // The dispatcher delivers on each of these screens; only the direct route depends on the
    // screen.
    EXPECT_EQ(std::count(dispatched.log.begin(), dispatched.log.end(), "press 1"), 1);
  }
}

}  // namespace
}  // namespace tt::game
