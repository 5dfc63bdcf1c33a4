// SDL events to input actions, without a window: keys, the mouse on a
// high-DPI window, and the loop's controls.
#include "platform/sdl/input_mapper.h"

#include <gtest/gtest.h>

namespace tt::sdl {
namespace {

SDL_Event keyDown(SDL_Keycode key, uint8_t repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

TEST(InputMapperTest, KeysGiveTheDeviceKeysOrControls) {
  struct Case {
    SDL_Event event;
    const char* key;  // nullptr: no key action
    Control control;
  };
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_Event exposed = close;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_Event quit{}, background{}, foreground{};
  quit.type = SDL_QUIT;
  background.type = SDL_APP_WILLENTERBACKGROUND;
  foreground.type = SDL_APP_DIDENTERFOREGROUND;
  const Case cases[] = {
      {keyDown(SDLK_ESCAPE), "back", Control::kNone},
      {keyDown(SDLK_AC_BACK), "back", Control::kNone},
      {keyDown(SDLK_TAB), "tab", Control::kNone},
      {keyDown(SDLK_HOME), "home", Control::kNone},
      {keyDown(SDLK_AC_HOME), "home", Control::kNone},
      {keyDown(SDLK_ESCAPE, 1), nullptr, Control::kNone},  // a held key is one press
      {keyDown(SDLK_F11), nullptr, Control::kToggleFullscreen},
      {keyDown(SDLK_a), nullptr, Control::kNone},
      {close, nullptr, Control::kQuit},
      {exposed, nullptr, Control::kExposed},
      {quit, nullptr, Control::kQuit},
      {background, nullptr, Control::kBackground},
      {foreground, nullptr, Control::kForeground},
  };
  // Drawable and window sizes are equal, so no scaling comes in.
  const Geometry g{1024, 575, 1024, 575};
  for (size_t i = 0; i < std::size(cases); ++i) {
    // A new mapper for each case, since it remembers held pointers between events.
    InputMapper mapper;
    const Mapped m = mapper.map(cases[i].event, g);
    EXPECT_EQ(m.control, cases[i].control) << "case " << i;
    if (!cases[i].key) {
      EXPECT_FALSE(m.action.has_value()) << "case " << i;
      continue;
    }
    ASSERT_TRUE(m.action.has_value()) << "case " << i;
    EXPECT_EQ(std::get<platform::KeyAction>(*m.action).key, cases[i].key) << "case " << i;
  }
}

// ASSERT_TRUE needs a function returning void, so a missing action is reported with EXPECT_TRUE
// and a default action is returned; std::get throws if the action is of another kind.
platform::TouchAction touchOf(const Mapped& m) {
  EXPECT_TRUE(m.action.has_value());
  return m.action ? std::get<platform::TouchAction>(*m.action) : platform::TouchAction{};
}

TEST(InputMapperTest, MouseIsPointerZeroInDrawablePixels) {
  // A high-DPI window: 512x288 units, 1024x576 pixels.
  const Geometry g{1024, 576, 512, 288};
  InputMapper mapper;
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 50;
  platform::TouchAction t = touchOf(mapper.map(down, g));
  EXPECT_EQ(t.pointer, 0);
  EXPECT_TRUE(t.down);
  // Window units times 1024 / 512 = 2: x 100 becomes 200, y 50 becomes 100.
  EXPECT_FLOAT_EQ(*t.x, 200);
  EXPECT_FLOAT_EQ(*t.y, 100);

  SDL_Event drag{};
  drag.type = SDL_MOUSEMOTION;
  drag.motion.x = 600;  // outside: clamped to the last pixel
  drag.motion.y = 10;
  t = touchOf(mapper.map(drag, g));
  // The event's own button mask is left at 0, so the mapper must remember the press from the event
  // before.
  EXPECT_TRUE(t.down);
  // 600 * 2 = 1200 lies beyond the 1024 pixel width, so x stops at 1023; y is in range and just
  // doubles to 20.
  EXPECT_FLOAT_EQ(*t.x, 1023);
  EXPECT_FLOAT_EQ(*t.y, 20);

  // Keeps the press position but releases the other button while the left one is still held, which
  // must give no action.
  SDL_Event right = down;
  right.type = SDL_MOUSEBUTTONUP;
  right.button.button = SDL_BUTTON_RIGHT;
  EXPECT_FALSE(mapper.map(right, g).action.has_value());
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  EXPECT_FALSE(touchOf(mapper.map(up, g)).down);
  // Same event as the drag above; only the release in between changes its meaning.
  EXPECT_FALSE(touchOf(mapper.map(drag, g)).down);  // hovering
}

// One mapper runs through the steps in order: finger down takes pointer 0, a mouse move is then
// dropped, and finger up makes the same move count again.
TEST(InputMapperTest, TheFirstFingerOwnsPointerZeroOverTheMouse) {
  const Geometry g{1024, 575, 1024, 575};
  InputMapper mapper;
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 3;
  finger.tfinger.fingerId = 7;
  // Finger positions are fractions of the window, so this is its middle.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  EXPECT_EQ(touchOf(mapper.map(finger, g)).pointer, 0);
  SDL_Event hover{};
  hover.type = SDL_MOUSEMOTION;
  hover.motion.x = 10;
  hover.motion.y = 10;
  EXPECT_FALSE(mapper.map(hover, g).action.has_value());  // would lift the finger's pointer
  finger.type = SDL_FINGERUP;
  EXPECT_FALSE(touchOf(mapper.map(finger, g)).down);
  EXPECT_TRUE(mapper.map(hover, g).action.has_value());
}

}  // namespace
}  // namespace tt::sdl
