// The cats on the boards of the cats screen. Touching a cat presses its
// board; the board makes the cat sing and jump: kCatRise units a frame up
// until at least kCatJumpHeight above its start, then down the same way and
// back exactly onto its start. secondRoomCat holds the behaviour; each cat
// type only picks its image.
#pragma once

#include "game/app/app.h"
#include "game/music/cat_note.h"

namespace tt::game {

inline constexpr float kCatRise = 6;         // layout units per frame
inline constexpr float kCatJumpHeight = 45;  // rising stops at or above this

// Frame 0 quiet, 1 singing. Timers: 2 rises, 3 falls.
class secondRoomCat : public Obj {
 public:
  void onCreate() override;
  void onPress() override;
  void onTimer(int n) override;

  // The board type this cat presses: the board named with the cat type's
  // ending; kNone when there is none.
  TypeId target_obj = kNone;

 private:
  void rise();
  void fall();
};

// Loads the image of the cat of key `key` for `self`.
void loadCatImage(Obj& self, int key);

template <int Key>
class secondRoomKeyCat : public secondRoomCat {
 public:
  static_assert(Key >= 0 && Key < static_cast<int>(kCatKeys.size()));

  void onCreate() override {
    secondRoomCat::onCreate();
    loadCatImage(*this, Key);
  }
};

using secondRoomCatFirst = secondRoomKeyCat<0>;
using secondRoomCatSecond = secondRoomKeyCat<1>;
using secondRoomCatThird = secondRoomKeyCat<2>;
using secondRoomCatFourth = secondRoomKeyCat<3>;
using secondRoomCatFifth = secondRoomKeyCat<4>;
using secondRoomCatSixth = secondRoomKeyCat<5>;
using secondRoomCatSeventh = secondRoomKeyCat<6>;
using secondRoomCatEighth = secondRoomKeyCat<7>;

}  // namespace tt::game
