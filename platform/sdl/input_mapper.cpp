/*
 * Translates one SDL event at a time into an action for the next frame, a control for the loop, or
 * neither. Finger and mouse events go through separate paths that both end in touchAt, which
 * clamps the position to the drawable. The mapper remembers which finger holds which pointer and
 * whether the mouse button is down, so events must arrive in order. applyTouch and applyKey are
 * the other half: they write such actions into the game's input state.
 */
#include "platform/sdl/input_mapper.h"

#include <SDL_keyboard.h>
#include <SDL_mouse.h>
#include <SDL_touch.h>

#include <algorithm>

namespace tt::sdl {
namespace {

// For a size of 800 the range is 0 to 799. A size of 0 gives 0 to 0, which keeps the upper bound
// from falling below the lower one, as std::clamp requires.
float clampTo(float v, int size) {
  return std::clamp(v, 0.0f, static_cast<float>(std::max(size - 1, 0)));
}

platform::TouchAction touchAt(int pointer, bool down, float x, float y, const Geometry& g) {
  platform::TouchAction t;
  t.pointer = pointer;
  t.down = down;
  t.x = clampTo(x, g.drawable_w);
  t.y = clampTo(y, g.drawable_h);
  return t;
}

Control keyControl(SDL_Keycode key) {
  return key == SDLK_F11 ? Control::kToggleFullscreen : Control::kNone;
}

// A null result means the key is no game key; map then tries it as a window control.
const char* keyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "back";
    case SDLK_TAB:
      return "tab";
    case SDLK_HOME:
    case SDLK_AC_HOME:
      return "home";
    default:
      return nullptr;
  }
}

}  // namespace

Mapped InputMapper::map(const SDL_Event& e, const Geometry& g) {
  Mapped m;
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      m.action = finger(e.tfinger, g);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      m.action = mouse(e, g);
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;  // a held key is one press
      if (const char* name = keyName(e.key.keysym.sym))
        m.action = platform::KeyAction{name};
      else
        m.control = keyControl(e.key.keysym.sym);
      break;
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      m.control = Control::kQuit;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) m.control = Control::kQuit;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) m.control = Control::kExposed;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      m.control = Control::kBackground;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      m.control = Control::kForeground;
      break;
    case SDL_LOCALECHANGED:
      m.control = Control::kLocaleChanged;
      break;
    default:
      break;
  }
  return m;
}

// Device and finger id must both match, since two touch devices may use the same finger id.
// Returns -1 for a finger that holds no pointer.
int InputMapper::slotOf(const SDL_TouchFingerEvent& e) const {
  for (size_t k = 0; k < fingers_.size(); ++k)
    if (fingers_[k] && fingers_[k]->touch == e.touchId && fingers_[k]->id == e.fingerId)
      return static_cast<int>(k);
  return -1;
}

std::optional<platform::ScriptAction> InputMapper::finger(const SDL_TouchFingerEvent& e,
                                                          const Geometry& g) {
  if (e.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;  // made from the mouse
  int slot = slotOf(e);
  if (slot < 0 && e.type == SDL_FINGERDOWN) {
    // The lowest free pointer is taken. With A on 0 and B on 1, lifting A frees 0 for the next
    // finger while B stays on 1.
    const auto free = std::find_if(fingers_.begin(), fingers_.end(),
                                   [](const std::optional<Finger>& f) { return !f; });
    if (free == fingers_.end()) return std::nullopt;  // a sixth finger
    *free = Finger{e.touchId, e.fingerId};
    slot = static_cast<int>(free - fingers_.begin());
  }
  if (slot < 0) return std::nullopt;  // the rest of an ignored finger
  const bool down = e.type != SDL_FINGERUP;
  // The slot is freed here, but its number is still used below, so the lift reaches the game on
  // the right pointer.
  if (!down) fingers_[static_cast<size_t>(slot)].reset();
  // SDL gives finger positions as fractions of the window: 0.5 on a drawable 1600 wide is 800, and
  // 1.0 gives 1600, clamped to 1599.
  return touchAt(slot, down, e.x * static_cast<float>(g.drawable_w),
                 e.y * static_cast<float>(g.drawable_h), g);
}

std::optional<platform::ScriptAction> InputMapper::mouse(const SDL_Event& e, const Geometry& g) {
  // The mouse shares pointer 0 with the first finger; the finger wins.
  if (fingers_[0]) return std::nullopt;
  int px = 0, py = 0;
  if (e.type == SDL_MOUSEMOTION) {
    if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // made from a touch
    px = e.motion.x;
    py = e.motion.y;
  } else {
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
      return std::nullopt;
    px = e.button.x;
    py = e.button.y;
    // Motion events take their held state from here, so a move without the button is sent as a
    // touch that is not down.
    mouse_down_ = e.type == SDL_MOUSEBUTTONDOWN;
  }
  // Mouse positions are in window units. With a drawable of 1600 on a window of 800 the scale is
  // 2, so 100 becomes 200; a window size of 0 falls back to 1 to avoid dividing by zero.
  const float sx = g.window_w > 0 ? static_cast<float>(g.drawable_w) / g.window_w : 1.0f;
  const float sy = g.window_h > 0 ? static_cast<float>(g.drawable_h) / g.window_h : 1.0f;
  return touchAt(0, mouse_down_, static_cast<float>(px) * sx, static_cast<float>(py) * sy, g);
}

void applyTouch(InputState& input, const platform::TouchAction& t, int w, int h) {
  if (t.pointer < 0 || t.pointer >= kPointerCount) return;
  PointerState& p = input.pointers[static_cast<size_t>(t.pointer)];
  // A touch without both coordinates leaves the pointer where it was.
  if (t.x && t.y) {
    p.x = clampTo(*t.x, w);
    p.y = clampTo(*t.y, h);
  }
  // Edges are set by comparing with held and are not cleared here, so a press and a lift applied
  // in one frame leave both pressed and released set.
  if (t.down && !p.held) p.pressed = true;
  if (!t.down && p.held) p.released = true;
  p.held = t.down;
}

// Flags are only ever set here; an unknown key name changes nothing.
void applyKey(InputState& input, const platform::KeyAction& key) {
  if (key.key == "back") input.back = true;
  if (key.key == "tab") input.tab = true;
  if (key.key == "home") input.home = true;
}

}  // namespace tt::sdl
