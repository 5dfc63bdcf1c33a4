// Heap allocations per frame of the headless game, tracing off
// (tests/support/frame_allocations.h): on the menu and with a dialog open,
// and on each music screen at rest and with five fingers. The frame's own
// machinery (input, the service calls made every frame, drawing, the
// traced mixer, notes) must not allocate: target 0 on every frame but the
// analytics heartbeat's, which is counted apart. A one-off event of the
// session (an ads timer's debug line) may allocate on one frame of a scene;
// a cost of the frame itself shows on many.
// Run by hand: build/release/bench/tinytunes_frame_allocations [--where]
// --where prints the stacks of the first allocations measured in each scene.
// Exit code 0 within the target (at most one allocating frame a scene
// besides the heartbeat), 1 over it, 2 when the run went astray.
#include "tests/support/frame_allocations.h"
#include "bench/menu_session.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  constexpr int kStacksShown = 3;
  const bool where = argc > 1 && std::strcmp(argv[1], "--where") == 0;
  std::vector<tt::testing::SceneAllocations> scenes;
  std::string error;
  bool ok = false;
  {
    const auto session = tt::bench::menuSession("tt-bench-allocations");
    ok = tt::testing::measureScenes(*session, scenes, error, where ? kStacksShown : 0);
  }
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "tt-bench-allocations");
  int failures = 0;
  for (const auto& r : scenes) {
    std::string which;
    for (const auto& f : r.allocating)
      which += " " + std::to_string(f.frame) + ":" + std::to_string(f.allocations);
    std::printf("%-24s %6.2f allocations/frame %8.1f bytes/frame; heartbeat %3llu%s%s\n",
                r.scene.c_str(), static_cast<double>(r.allocations) / tt::testing::kMeasuredFrames,
                static_cast<double>(r.bytes) / tt::testing::kMeasuredFrames,
                static_cast<unsigned long long>(r.heartbeat), which.empty() ? "" : "; frame:count",
                which.c_str());
    if (r.allocating.size() > 1) ++failures;
  }
  if (!ok) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  return failures == 0 ? 0 : 1;
}
