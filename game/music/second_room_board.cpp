#include "game/music/second_room_board.h"

#include "game/base/image_cache.h"
#include "game/music/multi_touch.h"
#include "game/music/second_room_cat.h"

#include <string>

namespace tt::game {

void secondRoomBoard::onCreate() {
  frame = 0;
  anim_speed = 0;
}

void secondRoomBoard::onTimer(int n) {
  if (n == kTriggerTimer) press();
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
  if (timer[kTriggerTimer] > 0 || key_ < 0) return;
  if (frameIndex() == 0) {
    frame = 1;
    timer[kTriggerTimer] = kBoardHoldFrames;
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
    cat.timer[secondRoomCat::kRiseTimer] = jump_delay;
    // A fall still under way would undo every rise step: the new jump
    // starts from where the cat is.
    cat.timer[secondRoomCat::kFallTimer] = -1;
  });
}

void secondRoomKeyBoard::onCreate() {
  secondRoomBoard::onCreate();
  const CatKey* row = rowOf(kCatKeys, *this);
  if (!row) return;
  key_ = row->number;
  cat_ = world().types().find(row->cat);
  const std::string n(row->image);
  image = loadSprite(app(), "UI/cats/board_" + n + ".png", "spr_second_room_board_" + n);
}

}  // namespace tt::game
