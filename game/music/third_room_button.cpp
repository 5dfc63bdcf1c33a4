#include "game/music/third_room_button.h"

#include "game/app/image_cache.h"
#include "game/music/multi_touch.h"

#include <string>

namespace tt::game {

void thirdRoomButton::onCreate() {
  frame = 0;
  anim_speed = 0;
}

void thirdRoomButton::onTimer(int n) {
  if (n == 0) {
    world().forEach(animal_, [](Entity& animal) { animal.runTimer(0); });
    timer[2] = 1;
    return;
  }
  if (n == 2) stepFrame();
  if (n == 3) frame = 0;
}

void thirdRoomButton::stepFrame() {
  if (timer[3] > 0) return;
  frame = static_cast<float>(frameIndex() + 1);
  if (frameIndex() < frameCount()) {
    timer[2] = 1;
    return;
  }
  frame = 0;
  timer[3] = kButtonRestFrames;
}

void thirdRoomButton::onOverlayDraw() {
  multiTouchPressed(*this);
}

void thirdRoomButton::onPointerEnter() {
  multiTouchPressed(*this);
}

void loadAnimalButtonImage(Obj& self, int key) {
  const std::string look(kAnimalKeys[static_cast<size_t>(key)].look);
  self.image =
      loadSprite(self.app(), "UI/animals/button_" + look + ".png", "spr_third_room_button_" + look);
}

}  // namespace tt::game
