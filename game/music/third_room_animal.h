// The animals of the animals screen. Touching an animal triggers its
// button; the button makes the animal call and jump: animalSpeed units a
// frame up to kAnimalJumpHeight, down again, and exactly back onto its
// start. After a call the animal ignores calls and touches for
// kAnimalCooldownFrames. thirdRoomAnimal holds the behaviour; each animal
// type adds its key number and its image.
#pragma once

#include "game/app/app.h"
#include "game/music/animal_note.h"

namespace tt::game {

inline constexpr double kAnimalSpeed = 10;  // layout units per frame
// Heights above the start position, layout units, at which the jump's
// phases turn: lift-off ends, the rise ends, the first fall ends.
inline constexpr float kAnimalLiftOff = 5, kAnimalJumpHeight = 70, kAnimalLanding = 32;
inline constexpr int kAnimalCooldownFrames = 20;

// Frame 0 standing, 1 jumping. Timers: 0 calls, 1 to 4 the jump's phases
// (lift-off, rise, first fall, landing), 5 the cooldown (a count, no
// handler).
class thirdRoomAnimal : public Obj {
 public:
  void onCreate() override;
  void onPress() override;
  void onTimer(int n) override;

  // The button type this animal triggers: the button named with the animal
  // type's ending; kNone when there is none.
  TypeId target_obj = kNone;

 protected:
  AnimalCall call_;  // resolved at creation

 private:
  void call();
  float height() const { return ystart - y; }
  float speed() const;
};

// Loads the image of the animal of key `key` for `self`.
void loadAnimalImage(Obj& self, int key);

template <int Key>
class thirdRoomKeyAnimal : public thirdRoomAnimal {
 public:
  static_assert(Key >= 0 && Key < static_cast<int>(kAnimalKeys.size()));

  void onCreate() override {
    thirdRoomAnimal::onCreate();
    call_ = resolveAnimalCall(app(), Key);
    loadAnimalImage(*this, Key);
  }
};

using thirdRoomAnimalFirst = thirdRoomKeyAnimal<0>;
using thirdRoomAnimalSecond = thirdRoomKeyAnimal<1>;
using thirdRoomAnimalThird = thirdRoomKeyAnimal<2>;
using thirdRoomAnimalFourth = thirdRoomKeyAnimal<3>;
using thirdRoomAnimalFifth = thirdRoomKeyAnimal<4>;
using thirdRoomAnimalSixth = thirdRoomKeyAnimal<5>;
using thirdRoomAnimalSeventh = thirdRoomKeyAnimal<6>;
using thirdRoomAnimalEighth = thirdRoomKeyAnimal<7>;

}  // namespace tt::game
