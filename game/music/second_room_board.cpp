#include "game/music/second_room_board.h"

#include "game/app/image_cache.h"
#include "game/music/multi_touch.h"

#include <string>

namespace tt::game {

void secondRoomBoard::onCreate() {
  frame = 0;
  anim_speed = 0;
}

void secondRoomBoard::onTimer(int n) {
  if (n == 0) press();
}

void secondRoomBoard::onOverlayDraw() {
  multiTouchPressed(*this);
}

void secondRoomBoard::onPointerEnter() {
  multiTouchPressed(*this);
}

// Toggles: a press starts the hold, the hold's end releases. A run at once
// during the hold (a replay moment) is ignored.
void secondRoomBoard::press() {
  if (timer[0] > 0 || key_ < 0) return;
  if (frameIndex() == 0) {
    frame = 1;
    timer[0] = kBoardHoldFrames;
  } else {
    frame = 0;
  }
  const int jump_delay = key_ == kFourthCatKey ? 2 : 1;
  world().forEach(cat_, [&](Entity& cat) {
    if (cat.frameIndex() != 0) {
      cat.frame = 0;
      return;
    }
    cat.frame = 1;
    playSecondRoomCat(app(), key_);
    cat.timer[2] = jump_delay;
    // A fall still under way would undo every rise step: the new jump
    // starts from where the cat is.
    cat.timer[3] = -1;
  });
}

void loadCatsBoardImage(Obj& self, int key) {
  const std::string n = std::to_string(key + 1);
  self.image = loadSprite(self.app(), "UI/cats/board_" + n + ".png", "spr_second_room_board_" + n);
}

}  // namespace tt::game
