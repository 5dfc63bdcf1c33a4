/*
 * Counts 1800 frames from creation, then sets show_inter_in_music; arming the timer again repeats
 * this.
 */
#include "game/music/third_room_controller.h"

namespace tt::game {

void thirdRoomController::onCreate() {
  timer[kInterAllowanceTimer] = kInterAllowanceFrames;
}

void thirdRoomController::onTimer(int n) {
  if (n == kInterAllowanceTimer) g().show_inter_in_music = true;
}

}  // namespace tt::game
