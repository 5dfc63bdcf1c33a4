// The boards of the cats screen. A press holds the board down for
// kBoardHoldFrames while its cat sings once and jumps; the hold's end lets
// board and cat go quiet again. secondRoomBoard holds the behaviour; each
// board type adds its key number and its cat type.
#pragma once

#include "game/app/app.h"
#include "game/music/cat_note.h"

namespace tt::game {

inline constexpr int kBoardHoldFrames = 17;
// The fourth cat starts its jump a frame after the others.
inline constexpr int kFourthCatKey = 3;

// Frame 0 up, 1 pressed. Timers: 0 presses and, after the hold, releases;
// 1 guards the touch poll (a count, no handler).
class secondRoomBoard : public Obj {
 public:
  void onCreate() override;
  void onTimer(int n) override;
  void onOverlayDraw() override;  // polls only; the board draws as its image
  void onPointerEnter() override;

 protected:
  int key_ = -1;        // -1: not a key's board, presses nothing
  TypeId cat_ = kNone;  // resolved at creation

 private:
  void press();
};

// Loads the image of the board of key `key` for `self`.
void loadCatsBoardImage(Obj& self, int key);

template <int Key>
class secondRoomKeyBoard : public secondRoomBoard {
 public:
  static_assert(Key >= 0 && Key < static_cast<int>(kCatKeys.size()));

  void onCreate() override {
    secondRoomBoard::onCreate();
    key_ = Key;
    cat_ = world().types().find(kCatKeys[Key].cat);
    loadCatsBoardImage(*this, Key);
  }
};

using secondRoomBoardFirst = secondRoomKeyBoard<0>;
using secondRoomBoardSecond = secondRoomKeyBoard<1>;
using secondRoomBoardThird = secondRoomKeyBoard<2>;
using secondRoomBoardFourth = secondRoomKeyBoard<3>;
using secondRoomBoardFifth = secondRoomKeyBoard<4>;
using secondRoomBoardSixth = secondRoomKeyBoard<5>;
using secondRoomBoardSeventh = secondRoomKeyBoard<6>;
using secondRoomBoardEighth = secondRoomKeyBoard<7>;

}  // namespace tt::game
