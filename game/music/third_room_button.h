// The animal buttons of the animals screen. A touch on a button (or on its
// animal) makes the animal call and jump and the button play its frames,
// then rest for kButtonRestFrames. thirdRoomButton holds the behaviour;
// thirdRoomKeyButton, registered once per row of kAnimalKeys, adds the
// row's animal type and image.
#pragma once

#include "game/base/app.h"
#include "game/music/animal_note.h"
#include "game/music/multi_touch.h"

namespace tt::game {

inline constexpr int kButtonRestFrames = 10;

// Frame index stepped by code. Timers: the trigger and the guard of the
// touch poll (multi_touch.h), then its own two.
class thirdRoomButton : public Obj {
 public:
  static constexpr int kStepTimer = 2;  // steps the frames
  // After the last frame: no animation restarts and the animal ignores
  // touches meanwhile.
  static constexpr int kRestTimer = 3;

  void onCreate() override;
  void onTimer(int n) override;
  void onOverlayDraw() override;  // polls only; the button draws as its image
  void onPointerEnter() override;

 protected:
  TypeId animal_ = kNone;  // resolved at creation

 private:
  void stepFrame();
};

// The button types thirdRoomButtonFirst .. thirdRoomButtonEighth; the
// variant is the key number.
class thirdRoomKeyButton : public thirdRoomButton {
 public:
  void onCreate() override;
};

}  // namespace tt::game
