/*
 * Answers a trigger by running the animal's call at once, then steps through the button's own
 * frames and rests. Touches arrive through the shared touch poll, from both the overlay pass and
 * pointer entry. The animal decides for itself whether to accept the call, so the button animates
 * even when the animal ignores it.
 */
#include "game/music/third_room_button.h"

#include "game/base/image_cache.h"
#include "game/music/multi_touch.h"
#include "game/music/third_room_animal.h"

#include <string>

namespace tt::game {

void thirdRoomButton::onCreate() {
  frame = 0;
  anim_speed = 0;
}

void thirdRoomButton::onTimer(int n) {
  if (n == kTriggerTimer) {
    world().forEach(animal_, [](Entity& animal) { animal.runTimer(thirdRoomAnimal::kCallTimer); });
    timer[kStepTimer] = 1;
    return;
  }
  if (n == kStepTimer) stepFrame();
  if (n == kRestTimer) frame = 0;
}

void thirdRoomButton::stepFrame() {
  // A trigger during the rest still reaches the animal; only the button's frames stay put.
  if (timer[kRestTimer] > 0) return;
  frame = static_cast<float>(frameIndex() + 1);
  if (frameIndex() < frameCount()) {
    timer[kStepTimer] = 1;
    return;
  }
  frame = 0;
  timer[kRestTimer] = kButtonRestFrames;
}

void thirdRoomButton::onOverlayDraw() {
  multiTouchPressed(*this);
}

void thirdRoomButton::onPointerEnter() {
  multiTouchPressed(*this);
}

void thirdRoomKeyButton::onCreate() {
  thirdRoomButton::onCreate();
  const AnimalKey* row = rowOf(kAnimalKeys, *this);
  if (!row) return;
  animal_ = world().types().find(row->animal);
  const std::string look(row->look);
  image = loadSprite(app(), "UI/animals/button_" + look + ".png", "spr_third_room_button_" + look);
}

}  // namespace tt::game
