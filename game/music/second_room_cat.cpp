#include "game/music/second_room_cat.h"

#include "game/app/image_cache.h"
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
void secondRoomCat::onPress() {
  if (isReplay(app()) && !g().pausedReplay) return;
  world().forEach(target_obj, [](Entity& board) {
    if (board.timer[0] > 0) return;
    board.timer[0] = 1;
  });
}

void secondRoomCat::onTimer(int n) {
  if (n == 2) rise();
  if (n == 3) fall();
}

void secondRoomCat::rise() {
  if (timer[2] > 0) return;
  if (ystart - y < kCatJumpHeight) {
    y -= kCatRise;
    timer[2] = 1;
    return;
  }
  timer[3] = 1;
}

void secondRoomCat::fall() {
  if (y < ystart) {
    y += kCatRise;
    timer[3] = 1;
    return;
  }
  x = xstart;
  y = ystart;
}

void loadCatImage(Obj& self, int key) {
  const std::string n = std::to_string(key + 1);
  self.image = loadSprite(self.app(), "UI/cats/cat_" + n + ".png", "spr_second_room_cat_" + n);
}

}  // namespace tt::game
