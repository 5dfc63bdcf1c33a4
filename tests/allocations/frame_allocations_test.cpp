// No heap allocation per frame from the frame's own machinery, tracing
// off: on the menu, with a dialog open, and on each music screen at rest
// and with five fingers held. A cost of the frame (a trace line built with
// no trace open, a service answer built as JSON every frame, a note's
// buffers) allocates on every frame; a one-off event of the session (an
// ads timer's debug line) may allocate on one frame of a scene.
// This program replaces the global operator new to count.
#include "tests/support/frame_allocations.h"
#include "bench/menu_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tt::testing {
namespace {

constexpr size_t kOneOffFrames = 1;

TEST(FrameAllocationsTest, NoSceneAllocatesFrameAfterFrame) {
  const char* folder = "tt-test-frame-allocations";
  std::vector<SceneAllocations> scenes;
  std::string error;
  {
    const auto session = bench::menuSession(folder);
    EXPECT_TRUE(measureScenes(*session, scenes, error)) << error;
  }
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / folder);

  const char* const want[] = {
      "menu",          "menu, dialog open",  "piano, at rest",   "piano, five fingers",
      "cats, at rest", "cats, five fingers", "animals, at rest", "animals, five fingers"};
  ASSERT_EQ(scenes.size(), std::size(want));
  for (size_t i = 0; i < scenes.size(); ++i) {
    const SceneAllocations& r = scenes[i];
    EXPECT_EQ(r.scene, want[i]);
    std::string frames;
    for (const auto& f : r.allocating)
      frames += " " + std::to_string(f.frame) + ":" + std::to_string(f.allocations);
    EXPECT_LE(r.allocating.size(), kOneOffFrames)
        << r.scene << ": " << r.allocations << " allocations over " << kMeasuredFrames
        << " frames; frame:count" << frames;
  }
}

}  // namespace
}  // namespace tt::testing
