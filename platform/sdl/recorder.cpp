/*
 * Collects a frame's actions in frame_lines_ and writes them as script lines when the frame ends.
 */
#include "platform/sdl/recorder.h"

namespace tt::sdl {

bool Recorder::open(const std::string& path) {
  out_.open(path, std::ios::out | std::ios::trunc);
  return out_.is_open();
}

void Recorder::add(uint64_t frame, const platform::ScriptAction& action) {
  if (!out_.is_open()) return;
  // The trace line of a screenshot comes back on replay; quit is written
  // once, at the end.
  if (std::holds_alternative<platform::QuitAction>(action)) return;
  Line line{{frame, 0, action}, false};
  if (const auto* t = std::get_if<platform::TouchAction>(&action)) {
    if (t->pointer < 0 || t->pointer >= kPointerCount) return;
    bool& held = held_[static_cast<size_t>(t->pointer)];
    // A move has a position and the same down state as before; held_ lasts across frames so this
    // works for a frame's first touch too.
    line.merges = t->x && t->y && t->down == held;
    held = t->down;
    if (line.merges && !frame_lines_.empty() && frame_lines_.back().merges) {
      const auto& last = std::get<platform::TouchAction>(frame_lines_.back().step.action);
      // Only a directly preceding move of the same pointer is replaced: press, move, move, lift
      // becomes press, last move, lift.
      if (last.pointer == t->pointer) {
        frame_lines_.back() = std::move(line);
        return;
      }
    }
  }
  frame_lines_.push_back(std::move(line));
}

void Recorder::endFrame() {
  for (const Line& l : frame_lines_) out_ << platform::formatStep(l.step) << '\n';
  frame_lines_.clear();
  out_.flush();
}

void Recorder::finish(uint64_t last_frame) {
  if (!out_.is_open()) return;
  // Lines still waiting must come before the quit.
  endFrame();
  out_ << platform::formatStep({last_frame, 0, platform::QuitAction{}}) << '\n';
  out_.close();
}

}  // namespace tt::sdl
