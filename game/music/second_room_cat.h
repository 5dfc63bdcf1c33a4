// The cats on the boards of the cats screen. Touching a cat presses its
// board; the board makes the cat sing and jump: kCatRise units a frame up
// until at least kCatJumpHeight above its start, then down the same way and
// back exactly onto its start. secondRoomCat holds the behaviour;
// secondRoomKeyCat, registered once per row of kCatKeys, only picks the
// row's image.
#pragma once

#include "game/base/app.h"
#include "game/music/cat_note.h"

namespace tt::game {

inline constexpr float kCatRise = 6;         // layout units per frame
inline constexpr float kCatJumpHeight = 45;  // rising stops at or above this

// Frame 0 quiet, 1 singing.
class secondRoomCat : public Obj {
 public:
  // Timers; its board sets them to start a jump.
  static constexpr int kRiseTimer = 2, kFallTimer = 3;

  void onCreate() override;
  // The press: a finger that went down on the figure, any of the five.
  void onFrame() override;
  void onTimer(int n) override;

  // The board type this cat presses: the board named with the cat type's
  // ending; kNone when there is none.
  TypeId target_obj = kNone;

 private:
  void press();
  void rise();
  void fall();
};

// The cat types secondRoomCatFirst .. secondRoomCatEighth; the variant is
// the key number.
class secondRoomKeyCat : public secondRoomCat {
 public:
  void onCreate() override;
};

}  // namespace tt::game
