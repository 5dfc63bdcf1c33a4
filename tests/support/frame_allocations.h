// Heap allocations per frame of a headless game, tracing off, counted by a
// replaced operator new: on the menu, with a dialog open, and on each music
// screen at rest and with five fingers held. frame_allocations.cpp replaces
// the global operator new of the program it is linked into: link it only
// into a program of its own.
#pragma once

#include "app/headless_session.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tt::testing {

inline constexpr int kMeasuredFrames = 300;  // ten seconds at 30 frames per second

struct SceneAllocations {
  std::string scene;
  // Over the measured frames but the analytics heartbeat's (every 10
  // seconds an event is built and queued for upload), counted apart.
  uint64_t allocations = 0, bytes = 0, heartbeat = 0;
  struct Frame {
    uint64_t frame, allocations;
  };
  std::vector<Frame> allocating;  // the frames that allocated, heartbeat's aside
};

// Walks `s`, settled on the menu, through every scene; false with `error`
// when a screen was not reached. `stacks`: the stacks of the first so many
// allocations measured in each scene go to stderr.
bool measureScenes(app::Session& s, std::vector<SceneAllocations>& out, std::string& error,
                   int stacks = 0);

}  // namespace tt::testing
