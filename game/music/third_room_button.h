// The animal buttons of the animals screen. A touch on a button (or on its
// animal) makes the animal call and jump and the button play its frames,
// then rest for kButtonRestFrames. thirdRoomButton holds the behaviour;
// each button type adds its animal type and its image.
#pragma once

#include "game/app/app.h"
#include "game/music/animal_note.h"

namespace tt::game {

inline constexpr int kButtonRestFrames = 10;

// Frame index stepped by code. Timers: 0 triggers, 1 guards the touch poll
// (a count, no handler), 2 steps the frames, 3 rests after the last frame
// (no animation restarts and the animal ignores touches meanwhile).
class thirdRoomButton : public Obj {
 public:
  void onCreate() override;
  void onTimer(int n) override;
  void onOverlayDraw() override;  // polls only; the button draws as its image
  void onPointerEnter() override;

 protected:
  TypeId animal_ = kNone;  // resolved at creation

 private:
  void stepFrame();
};

// Loads the image of the button of key `key` for `self`.
void loadAnimalButtonImage(Obj& self, int key);

template <int Key>
class thirdRoomKeyButton : public thirdRoomButton {
 public:
  static_assert(Key >= 0 && Key < static_cast<int>(kAnimalKeys.size()));

  void onCreate() override {
    thirdRoomButton::onCreate();
    animal_ = world().types().find(kAnimalKeys[Key].animal);
    loadAnimalButtonImage(*this, Key);
  }
};

using thirdRoomButtonFirst = thirdRoomKeyButton<0>;
using thirdRoomButtonSecond = thirdRoomKeyButton<1>;
using thirdRoomButtonThird = thirdRoomKeyButton<2>;
using thirdRoomButtonFourth = thirdRoomKeyButton<3>;
using thirdRoomButtonFifth = thirdRoomKeyButton<4>;
using thirdRoomButtonSixth = thirdRoomKeyButton<5>;
using thirdRoomButtonSeventh = thirdRoomKeyButton<6>;
using thirdRoomButtonEighth = thirdRoomKeyButton<7>;

}  // namespace tt::game
