#include "game/music/third_room_controller.h"

namespace tt::game {

void thirdRoomController::onCreate() {
  timer[0] = kInterAllowanceFrames;
}

void thirdRoomController::onTimer(int n) {
  if (n == 0) g().show_inter_in_music = true;
}

}  // namespace tt::game
