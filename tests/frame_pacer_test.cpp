// The headless pace on a clock the test moves: frames back to back unless
// paced, then 1/30 s apart from start to start, a slow frame not made up for.
#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tt::app {
namespace {

using std::chrono::milliseconds;
using Duration = FramePacer::Duration;

TEST(FramePacerTest, PacedFramesStartAFrameApartUnpacedOnesAtOnce) {
  const Duration f = FramePacer::kFrame;
  const struct {
    const char* name;
    std::vector<bool> paced;      // per frame
    std::vector<Duration> cost;   // per frame: how long it runs
    std::vector<Duration> start;  // expected start of each frame
  } cases[] = {
      {"unpaced",
       {false, false, false},
       {milliseconds(1), milliseconds(1), milliseconds(1)},
       {Duration(0), milliseconds(1), milliseconds(2)}},
      {"paced",
       {true, true, true},
       {milliseconds(1), milliseconds(1), milliseconds(1)},
       {Duration(0), f, 2 * f}},
      {"from the last unpaced frame's start",
       {false, false, true, true},
       {milliseconds(1), milliseconds(1), milliseconds(1), milliseconds(1)},
       {Duration(0), milliseconds(1), milliseconds(1) + f, milliseconds(1) + 2 * f}},
      {"a slow frame is not made up for",
       {true, true, true},
       {milliseconds(50), milliseconds(1), milliseconds(1)},
       {Duration(0), milliseconds(50), milliseconds(50) + f}},
      {"back to back once the work ends",
       {true, true, false},
       {milliseconds(1), milliseconds(1), milliseconds(1)},
       {Duration(0), f, f + milliseconds(1)}},
  };
  for (const auto& c : cases) {
    Duration clock{0};
    FramePacer pacer([&] { return clock; }, [&](Duration d) { clock += d; });
    for (size_t i = 0; i < c.paced.size(); ++i) {
      pacer.beforeFrame(c.paced[i]);
      EXPECT_EQ(clock, c.start[i]) << c.name << ", frame " << i;
      clock += c.cost[i];
    }
  }
}

}  // namespace
}  // namespace tt::app
