// The boards of the cats screen. A press holds the board down for
// kBoardHoldFrames while its cat sings once and jumps; the hold's end lets
// board and cat go quiet again. secondRoomBoard holds the behaviour;
// secondRoomKeyBoard, registered once per row of kCatKeys, adds the row's
// key number, cat type and image.
#pragma once

#include "game/base/app.h"
#include "game/music/cat_note.h"
#include "game/music/multi_touch.h"

namespace tt::game {

inline constexpr int kBoardHoldFrames = 17;
// The fourth cat starts its jump a frame after the others.
inline constexpr int kFourthCatKey = 3;

// Frame 0 up, 1 pressed. Timers (multi_touch.h): the trigger presses and,
// set again for the hold, releases; the guard keeps the touch poll from
// re-triggering.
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

// The board types secondRoomBoardFirst .. secondRoomBoardEighth; the
// variant is the key number.
class secondRoomKeyBoard : public secondRoomBoard {
 public:
  void onCreate() override;
};

}  // namespace tt::game
