/*
 * Drives a Schedule by hand, one advance per frame, and checks which routines run at which step,
 * including while it is paused, not running or stopped from within. Routines live in the registry
 * and the schedule refers to them by id, so advance needs the registry passed in.
 */
#include "engine/routines.h"
#include "engine/schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tt {
namespace {

class ScheduleTest : public ::testing::Test {
 protected:
  RoutineId mark(const std::string& name) {
    // The name is copied into the routine, but frame is read when it runs, so an entry shows the
    // advance call it ran in, not the schedule's position.
    return routines.add(name, [this, name] { ran.push_back(name + "@" + std::to_string(frame)); });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i, ++frame) s.advance(routines);
  }
  RoutineRegistry routines;
  Schedule s;
  std::vector<std::string> ran;
  int frame = 0;
};

TEST_F(ScheduleTest, MomentsRunAtTheirStepInTheOrderAdded) {
  s.add(2, mark("b"));
  s.add(0, mark("a"));
  s.add(2, mark("c"));
  s.add(5, kNone);  // an unknown routine makes no moment
  s.running = true;
  frames(4);
  EXPECT_EQ(ran, (std::vector<std::string>{"a@0", "b@2", "c@2"}));
  EXPECT_EQ(s.moments().size(), 3u);
  EXPECT_EQ(s.position, 4);
}

TEST_F(ScheduleTest, SpeedZeroPausesWithoutStopping) {
  s.add(3, mark("x"));
  s.running = true;
  frames(2);
  s.speed = 0;
  frames(10);
  EXPECT_EQ(s.position, 2);
  EXPECT_TRUE(ran.empty());
  s.speed = 1;
  frames(2);
  // Frames 0 and 1 bring the position to 2, the ten paused frames leave it there, frame 12 handles
  // step 2 and frame 13 reaches step 3.
  EXPECT_EQ(ran, (std::vector<std::string>{"x@13"}));
}

TEST_F(ScheduleTest, NotRunningDoesNothing) {
  s.add(0, mark("x"));
  frames(3);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(s.position, 0);
}

TEST_F(ScheduleTest, RoutineThatStopsTheScheduleEndsTheFrame) {
  const RoutineId first = mark("first");
  const RoutineId stop = routines.add("stop", [this] {
    ran.push_back("stop");
    s.running = false;
    s.position = 0;
    // Empties the list while advance is still working through step 1, so advance must not go on to
    // the next moment or move the position afterwards.
    s.clear();
  });
  s.add(1, first);
  s.add(1, stop);
  s.add(1, mark("never"));
  s.add(2, mark("later"));
  s.running = true;
  frames(4);
  EXPECT_EQ(ran, (std::vector<std::string>{"first@1", "stop"}));
  EXPECT_EQ(s.position, 0) << "the stopping routine has the last word on the position";
  EXPECT_TRUE(s.empty());
}

TEST(RoutineRegistryTest, UnknownNamesAndIdsAreHarmless) {
  RoutineRegistry r;
  int runs = 0;
  const RoutineId id = r.add("go", [&] { ++runs; });
  // A taken name is refused and the first routine kept, which is why running id still raises runs.
  EXPECT_EQ(r.add("go", [] {}), kNone);
  EXPECT_EQ(r.find("go"), id);
  EXPECT_EQ(r.find("gone"), kNone);
  r.run(id);
  r.run(kNone);
  r.run(1234);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(r.name(id), "go");
  EXPECT_EQ(r.name(kNone), "");
}

}  // namespace
}  // namespace tt
