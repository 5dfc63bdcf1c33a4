#include "game/music/first_room_button.h"

#include "game/app/image_cache.h"
#include "game/music/multi_touch.h"

#include <string>

namespace tt::game {

void firstRoomButton::onCreate() {
  frame = 0;
  anim_speed = 0;
}

void firstRoomButton::onTimer(int n) {
  if (n == 0) timer[2] = 1;
  if (n != 2) return;
  frame = static_cast<float>(frameIndex() + 1);
  if (frameIndex() < frameCount()) {
    timer[2] = 1;
    return;
  }
  frame = 0;
}

void firstRoomButton::onOverlayDraw() {
  multiTouchPressed(*this);
}

void firstRoomButton::onPointerEnter() {
  multiTouchPressed(*this);
}

void loadPianoKeyImage(Obj& self, int key) {
  const std::string note(kPianoKeys[static_cast<size_t>(key)].note);
  self.image =
      loadSprite(self.app(), "UI/piano/key_" + note + ".png", "spr_first_room_key_" + note);
}

}  // namespace tt::game
