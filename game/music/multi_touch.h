// The touch poll of the music screens' keys, boards and animal buttons:
// they read the five pointers themselves instead of going through the
// touch dispatcher, so several fingers play several keys in one frame.
#pragma once

namespace tt::game {

class Obj;

// The timers every polled key (piano key, board, animal button) keeps: the
// trigger's handler plays the key, and replays run it at once; the guard
// only counts (no handler).
inline constexpr int kTriggerTimer = 0;
inline constexpr int kRetriggerTimer = 1;

// Frames a trigger guards its entity before a finger that stays on it
// triggers it again: three notes a second.
inline constexpr int kRetriggerFrames = 10;

// Arms `self`'s trigger for the next frame when a held pointer (0 to 4, the
// first found) lies on its exact shape, and guards it for kRetriggerFrames.
// Does nothing while the guard counts or a replay runs unpaused. Run from
// the overlay draw and pointer-enter handlers.
void multiTouchPressed(Obj& self);

// Whether any pointer (0 to 4) went down this frame within `self`'s box:
// the press of a figure (a cat, an animal), which every finger reaches, not
// only the engine's primary pointer. Run once a frame from the figure's
// frame handler.
bool pointerWentDownOn(const Obj& self);

}  // namespace tt::game
