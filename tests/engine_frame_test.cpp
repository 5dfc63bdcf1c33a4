/*
 * Steps a bare world frame by frame and pins down the order of handlers within a frame, when a
 * screen change lands and what survives it, how timers count, and which pointer and key events
 * reach an entity. Probe entities append handler names to the shared g_log, so a test arranges its
 * world, clears the log, steps, then compares or counts entries. Clock entities record frame
 * numbers instead. SetUp registers the entity types, and each test starts a screen before it
 * steps.
 */
#include "tests/support/bare_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tt {
namespace {

// Global because the world makes probes from a type id alone, leaving them no reference to the
// fixture. It outlives each test, so SetUp empties it.
std::vector<std::string> g_log;

// Logs every handler it gets, tagged with its own name.
struct Probe : Entity {
  std::string tag = "p";
  void note(const std::string& what) { g_log.push_back(tag + ":" + what); }
  void onCreate() override { note("create"); }
  void onDestroy() override { note("destroy"); }
  void onEarlyFrame() override { note("early"); }
  void onFrame() override { note("frame"); }
  void onLateFrame() override { note("late"); }
  void onDraw() override { note("draw"); }
  void onOverlayDraw() override { note("overlay"); }
  void onPostDraw() override { note("post"); }
  void onPress() override { note("press"); }
  void onRelease() override { note("release"); }
  void onGlobalPress() override { note("gpress"); }
  void onBackKey() override { note("back"); }
  void onScreenStart() override { note("start"); }
  void onScreenEnd() override { note("end"); }
  void onAnimationEnd() override { note("anim"); }
  void onNotify(const Json&) override { note("notify"); }
  void onTimer(int n) override { note("timer" + std::to_string(n)); }
};

// Records the frames its timer 0 runs in; re-arms itself `rearm` times.
struct Clock : Entity {
  std::vector<uint64_t> fired;
  int rearm = 0;
  void onTimer(int) override {
    fired.push_back(world().frameNumber());
    // With rearm = 2 the first and second runs set the timer again; the third finds 0 and leaves
    // it alone.
    if (rearm-- > 0) timer[0] = 2;
  }
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    probe = w.world.types().add<Probe>("probe");
    keeper = w.world.types().add<Probe>("keeper", {.persistent = true});
    clock = w.world.types().add<Clock>("clock");
  }
  testing::BareWorld w;
  TypeId probe = kNone, keeper = kNone, clock = kNone;
};

TEST_F(FrameTest, HandlersRunInTheFixedOrder) {
  w.world.start(w.addScreen("rm_a"));
  ImageDesc img;
  img.width = 100;
  img.height = 100;
  Entity* e = w.world.create(probe, 0, 0, 0);
  e->image = w.world.images().add(img);
  e->timer[0] = 1;
  const RoutineId r = w.world.routines().add("mark", [] { g_log.push_back("schedule"); });
  Schedule& s = w.world.attachSchedule(*e);
  s.add(0, r);
  s.running = true;
  g_log.clear();

  w.platform.notify({{"service", "test"}});
  w.step([](headless::HeadlessPlatform& p) {
    p.touch(0, 10, 10, true);
    p.key("back");
  });
  // Timer 0 was set to 1 and so runs in this first frame. Touch and key handlers come between the
  // timers and the schedule, with the back key ahead of the press although the touch was fed
  // first.
  EXPECT_EQ(g_log, (std::vector<std::string>{"p:notify", "p:early", "p:timer0", "p:back", "p:press",
                                             "p:gpress", "schedule", "p:frame", "p:late", "p:anim",
                                             "p:draw", "p:post", "p:overlay"}));
}

TEST_F(FrameTest, ScreenChangeTakesEffectAfterDrawing) {
  struct Leaver : Probe {
    ScreenId target = kNone;
    void onFrame() override {
      Probe::onFrame();
      // Only requests the change: the rest of this frame, late and draw handlers included, still
      // runs on the old screen.
      world().gotoScreen(target);
    }
  };
  const TypeId leaver = w.world.types().add<Leaver, Probe>("leaver");
  const ScreenId b = w.addScreen("rm_b", {{probe, 0, 0, 0}}, [] { g_log.push_back("creation"); });
  const ScreenId a = w.addScreen("rm_a", {{leaver, 0, 0, 0}});
  w.world.start(a);
  auto* k = static_cast<Probe*>(w.world.create(keeper, 0, 0, 0));
  k->tag = "k";
  auto* l = static_cast<Leaver*>(w.world.first(leaver));
  l->tag = "l";
  l->target = b;
  // Copied now because the step removes the leaver, after which l must not be followed. The keeper
  // is persistent, so k stays usable.
  const EntityId leaver_id = l->id();
  g_log.clear();

  w.step();
  EXPECT_EQ(g_log, (std::vector<std::string>{
                       "l:early", "k:early", "l:frame", "k:frame", "l:late", "k:late", "l:draw",
                       "k:draw", "l:post", "k:post", "l:overlay", "k:overlay",
                       // leaving: end handlers; the leaver goes without its destroy handler
                       "l:end", "k:end",
                       // entering: placed entities, creation step, then every start handler
                       "p:create", "creation", "k:start", "p:start"}));
  EXPECT_EQ(w.world.screen(), b);
  EXPECT_FALSE(w.world.exists(leaver_id));
  EXPECT_TRUE(w.world.exists(k->id()));
  EXPECT_FALSE(w.world.gotoScreen(kNone));
  EXPECT_FALSE(w.world.gotoScreen(99));
}

TEST_F(FrameTest, PersistentScreenKeepsItsEntities) {
  int created = 0;
  const ScreenId a = w.addScreen(
      "rm_kept", {{probe, 5, 5, 0}}, [&] { ++created; }, true);
  const ScreenId b = w.addScreen("rm_other");
  w.world.start(a);
  Entity* p = w.world.first(probe);
  const EntityId id = p->id();
  // Differs from the placed 5, so finding 42 on return shows that the same entity came back and
  // was not placed anew.
  p->x = 42;
  w.world.gotoScreen(b);
  w.step();
  EXPECT_FALSE(w.world.exists(id)) << "a parked entity is out of play";
  EXPECT_EQ(w.world.count(probe), 0);
  w.world.gotoScreen(a);
  w.step();
  ASSERT_TRUE(w.world.exists(id));
  EXPECT_EQ(w.world.get(id)->x, 42);
  EXPECT_EQ(created, 1) << "the creation step runs on the first visit only";
}

TEST_F(FrameTest, TimersRunAfterTheirCount) {
  w.world.start(w.addScreen("rm_a"));
  // Armed before frame 0's timer phase: n = 1 runs in frame 0.
  struct Case {
    int set;
    std::vector<uint64_t> fired;
  };
  // A timer set to n runs in the nth frame stepped, so 3 gives relative frame 2, while 0 and -1
  // never run. The cases share one world whose frame number keeps growing, which is why base is
  // subtracted.
  for (const Case& c : {Case{1, {0}}, Case{3, {2}}, Case{0, {}}, Case{-1, {}}}) {
    auto* t = static_cast<Clock*>(w.world.create(clock, 0, 0, 0));
    const uint64_t base = w.world.frameNumber();
    t->timer[0] = c.set;
    w.steps(5);
    std::vector<uint64_t> rel;
    for (uint64_t f : t->fired) rel.push_back(f - base);
    EXPECT_EQ(rel, c.fired) << "timer set to " << c.set;
    EXPECT_EQ(t->timer[0], -1);
    t->destroy();
  }
}

TEST_F(FrameTest, TimerHandlerMayRearmItself) {
  w.world.start(w.addScreen("rm_a"));
  auto* t = static_cast<Clock*>(w.world.create(clock, 0, 0, 0));
  t->rearm = 2;
  t->timer[0] = 1;
  w.steps(8);
  // The 2 set by the handler in frame 0 is first counted down in frame 1 and runs out in frame 2,
  // so runs come two frames apart.
  EXPECT_EQ(t->fired, (std::vector<uint64_t>{0, 2, 4}));
}

TEST_F(FrameTest, DirectPointerHandlersRespectSuppressionAndKeyConsumption) {
  w.world.start(w.addScreen("rm_a"));
  ImageDesc img;
  img.width = img.height = 10;
  Entity* e = w.world.create(probe, 0, 0, 0);
  e->image = w.world.images().add(img);
  g_log.clear();
  w.step([](headless::HeadlessPlatform& p) {
    p.touch(0, 5, 5, true);
    p.key("back");
    p.input().primarySuppressed = true;
    p.input().backConsumed = true;
  });
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:press"), 0);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:back"), 0);
  g_log.clear();
  // Outside the entity: only the global press; a later lift over it releases.
  w.step([](headless::HeadlessPlatform& p) {
    p.release(0);
    p.touch(0, 500, 500, true);
  });
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:press"), 0);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:gpress"), 1);
  g_log.clear();
  // The finger is still down from 500,500, so it slides onto the entity without a new press; the
  // release handler needs no earlier press on the entity.
  w.step([](headless::HeadlessPlatform& p) { p.touch(0, 5, 5, true); });
  w.step([](headless::HeadlessPlatform& p) { p.release(0); });
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:release"), 1);
}

}  // namespace
}  // namespace tt
