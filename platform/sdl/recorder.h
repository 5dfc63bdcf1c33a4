// Writes a window session's input as a scenario script (README, "Scenario
// runs") that replays the session headless, frame for frame.
//
// Lines are written when their frame ends, so a crash loses at most one
// frame. Moves of a pointer within a frame are merged: only the last
// position of each stretch without a press or a lift matters to the game.
#pragma once

#include "engine/input.h"
#include "platform/common/frame_observer.h"
#include "platform/common/script.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tt::sdl {

class Recorder final : public platform::FrameObserver {
 public:
  // False when the file cannot be created.
  bool open(const std::string& path);
  bool isOpen() const { return out_.is_open(); }

  // An action applied before `frame`'s handlers.
  void add(uint64_t frame, const platform::ScriptAction& action);
  // Writes the frame's lines.
  void endFrame();
  // The run ended after `last_frame`: the script ends with a quit there.
  void finish(uint64_t last_frame);

  // As the frame driver's observer: every action applied, each frame's end.
  void applied(uint64_t frame, const platform::ScriptAction& action) override {
    add(frame, action);
  }
  void frameEnded() override { endFrame(); }

 private:
  struct Line {
    platform::ScriptStep step;
    bool merges = false;  // a move that neither pressed nor lifted
  };
  std::ofstream out_;
  std::vector<Line> frame_lines_;
  std::array<bool, kPointerCount> held_{};
};

}  // namespace tt::sdl
