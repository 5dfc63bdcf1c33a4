// SDL events -> the game's input actions and the loop's controls.
//
// Fingers take the five pointers (0-4) in the order they touch, each
// keeping its pointer until it lifts; a sixth finger is ignored. On a
// desktop the mouse is pointer 0. Events SDL synthesises (mouse from touch,
// touch from mouse) are dropped so that a tap never arrives twice.
// Positions are drawable pixels, clamped to the drawable.
#pragma once

#include "engine/input.h"
#include "platform/common/script.h"

#include <SDL_events.h>

#include <array>
#include <optional>

namespace tt::sdl {

// What the loop acts on at once rather than in the next frame.
enum class Control : uint8_t {
  kNone,
  kQuit,
  kToggleFullscreen,
  kBackground,  // the app goes to the background: audio pauses
  kForeground,
  kLocaleChanged,
  kExposed,  // the window's picture was lost: the next frame is drawn anew
};

struct Geometry {
  int drawable_w = 0, drawable_h = 0;  // pixels
  int window_w = 0, window_h = 0;      // the window's own units (mouse positions)
};

struct Mapped {
  std::optional<platform::ScriptAction> action;  // touch or key, for the next frame
  Control control = Control::kNone;
};

class InputMapper {
 public:
  Mapped map(const SDL_Event& event, const Geometry& geometry);

 private:
  struct Finger {
    SDL_TouchID touch = 0;
    SDL_FingerID id = 0;
  };
  std::optional<platform::ScriptAction> finger(const SDL_TouchFingerEvent& e, const Geometry& g);
  std::optional<platform::ScriptAction> mouse(const SDL_Event& e, const Geometry& g);
  int slotOf(const SDL_TouchFingerEvent& e) const;

  std::array<std::optional<Finger>, kPointerCount> fingers_{};
  bool mouse_down_ = false;
};

// Applies a touch to the input state as the headless backend does: clamped
// to the drawable, with pressed/released edges.
void applyTouch(InputState& input, const platform::TouchAction& touch, int w, int h);
void applyKey(InputState& input, const platform::KeyAction& key);

}  // namespace tt::sdl
