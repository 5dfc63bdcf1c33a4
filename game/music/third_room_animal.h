// The animals of the animals screen. Touching an animal triggers its
// button; the button makes the animal call and jump: animalSpeed units a
// frame up to kAnimalJumpHeight, down again, and exactly back onto its
// start. After a call the animal ignores calls and touches for
// kAnimalCooldownFrames. thirdRoomAnimal holds the behaviour;
// thirdRoomKeyAnimal, registered once per row of kAnimalKeys, adds the
// row's call and image.
#pragma once

#include "game/base/app.h"
#include "game/music/animal_note.h"

namespace tt::game {

inline constexpr double kAnimalSpeed = 10;  // layout units per frame
// Heights above the start position, layout units, at which the jump's
// phases turn: lift-off ends, the rise ends, the first fall ends.
inline constexpr float kAnimalLiftOff = 5, kAnimalJumpHeight = 70, kAnimalLanding = 32;
inline constexpr int kAnimalCooldownFrames = 20;

// Frame 0 standing, 1 jumping.
class thirdRoomAnimal : public Obj {
 public:
  // Timers: its button runs kCallTimer at once; then the jump's phases, in
  // order, and the cooldown (a count, no handler).
  static constexpr int kCallTimer = 0;
  static constexpr int kLiftOffTimer = 1, kRiseTimer = 2, kFallTimer = 3, kLandingTimer = 4;
  static constexpr int kCooldownTimer = 5;

  void onCreate() override;
  // The press: a finger that went down on the figure, any of the five.
  void onFrame() override;
  void onTimer(int n) override;

  // The button type this animal triggers: the button named with the animal
  // type's ending; kNone when there is none.
  TypeId target_obj = kNone;

 protected:
  AnimalCall call_;  // resolved at creation

 private:
  void press();
  void call();
  float height() const { return ystart - y; }
  float speed() const;
};

// The animal types thirdRoomAnimalFirst .. thirdRoomAnimalEighth; the
// variant is the key number.
class thirdRoomKeyAnimal : public thirdRoomAnimal {
 public:
  void onCreate() override;
};

}  // namespace tt::game
