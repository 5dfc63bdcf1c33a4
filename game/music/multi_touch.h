// The touch poll of the music screens' keys, boards and animal buttons:
// they read the five pointers themselves instead of going through the
// touch dispatcher, so several fingers play several keys in one frame.
#pragma once

namespace tt::game {

class Obj;

// Frames a trigger guards its entity (timer 1) before a finger that stays
// on it triggers it again: three notes a second.
inline constexpr int kRetriggerFrames = 10;

// Arms `self`'s timer 0 for the next frame when a held pointer (0 to 4, the
// first found) lies on its exact shape, and guards it for kRetriggerFrames
// with timer 1. Does nothing while timer 1 counts or a replay runs
// unpaused. Run from the overlay draw and pointer-enter handlers.
void multiTouchPressed(Obj& self);

}  // namespace tt::game
