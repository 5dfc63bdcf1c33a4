/*
 * Turns a touch on a cat into a trigger for its board, and carries out the jump the board starts
 * on the cat in return. The touch itself leaves the cat unchanged. Once the board has set the rise
 * timer, each step re-arms the next until the cat is home.
 */
#include "game/music/second_room_cat.h"

#include "game/base/image_cache.h"
#include "game/music/multi_touch.h"
#include "game/music/sequencer.h"

#include <string>
#include <string_view>

namespace tt::game {

namespace {
constexpr std::string_view kCatPrefix = "secondRoomCat";
constexpr std::string_view kBoardPrefix = "secondRoomBoard";
}  // namespace

void secondRoomCat::onCreate() {
  frame = 0;
  anim_speed = 0;
  const std::string_view name = typeInfo().name;
  if (name.size() < kCatPrefix.size()) return;
  std::string board(kBoardPrefix);
  board += name.substr(kCatPrefix.size());
  target_obj = world().types().find(board);
}

// The board's hold guards it; its touch-poll guard does not count here.
void secondRoomCat::onFrame() {
  if (pointerWentDownOn(*this)) press();
}

void secondRoomCat::press() {
  if (isReplay(app()) && !g().pausedReplay) return;
  world().forEach(target_obj, [](Entity& board) {
    // A count above 0 is the board's hold; writing 1 over it would release the board early.
    if (board.timer[kTriggerTimer] > 0) return;
    board.timer[kTriggerTimer] = 1;
  });
}

void secondRoomCat::onTimer(int n) {
  if (n == kRiseTimer) rise();
  if (n == kFallTimer) fall();
}

void secondRoomCat::rise() {
  if (timer[kRiseTimer] > 0) return;
  // Up is smaller y. Steps of 6 continue while the height is under 45, so the eighth reaches 48
  // and the ninth run starts the fall.
  if (ystart - y < kCatJumpHeight) {
    y -= kCatRise;
    timer[kRiseTimer] = 1;
    return;
  }
  timer[kFallTimer] = 1;
}

void secondRoomCat::fall() {
  if (y < ystart) {
    y += kCatRise;
    timer[kFallTimer] = 1;
    return;
  }
  x = xstart;
  y = ystart;
}

void secondRoomKeyCat::onCreate() {
  secondRoomCat::onCreate();
  const CatKey* row = rowOf(kCatKeys, *this);
  if (!row) return;
  const std::string n(row->image);
  image = loadSprite(app(), "UI/cats/cat_" + n + ".png", "spr_second_room_cat_" + n);
}

}  // namespace tt::game
