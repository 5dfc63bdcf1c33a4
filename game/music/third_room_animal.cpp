#include "game/music/third_room_animal.h"

#include "game/app/image_cache.h"
#include "game/music/sequencer.h"

#include <string>
#include <string_view>

namespace tt::game {

namespace {
constexpr std::string_view kAnimalPrefix = "thirdRoomAnimal";
constexpr std::string_view kButtonPrefix = "thirdRoomButton";

bool anyCounting(const Entity& e, int first, int last, int above) {
  for (int t = first; t <= last; ++t)
    if (e.timer[static_cast<size_t>(t)] > above) return true;
  return false;
}
}  // namespace

void thirdRoomAnimal::onCreate() {
  frame = 0;
  anim_speed = 0;
  g().animalSpeed = kAnimalSpeed;
  const std::string_view name = typeInfo().name;
  if (name.size() < kAnimalPrefix.size()) return;
  std::string button(kButtonPrefix);
  button += name.substr(kAnimalPrefix.size());
  target_obj = world().types().find(button);
}

// The button's rest guards it; its touch-poll guard does not count here.
void thirdRoomAnimal::onPress() {
  if (anyCounting(*this, 0, 5, -1)) return;
  if (isReplay(app()) && !g().pausedReplay) return;
  world().forEach(target_obj, [](Entity& button) {
    if (button.timer[3] > -1) return;
    if (button.timer[0] < 0) button.timer[0] = 1;
  });
}

void thirdRoomAnimal::onTimer(int n) {
  const float step = speed();
  switch (n) {
    case 0:
      call();
      return;
    case 1:  // lift-off
      if (height() < kAnimalLiftOff) {
        y -= step;
        timer[1] = 1;
        return;
      }
      frame = 1;
      timer[2] = 1;
      return;
    case 2:  // rise
      if (height() < kAnimalJumpHeight) {
        y -= step;
        timer[2] = 1;
        return;
      }
      timer[3] = 1;
      return;
    case 3:  // first fall
      if (height() > kAnimalLanding) {
        y += step;
        timer[3] = 1;
        return;
      }
      frame = 0;
      timer[4] = 1;
      return;
    case 4:  // landing
      if (height() > 0) {
        y += step;
        timer[4] = 1;
        return;
      }
      y = ystart;
      return;
    default:
      return;
  }
}

void thirdRoomAnimal::call() {
  if (anyCounting(*this, 1, 5, 0)) return;
  playThirdRoomAnimal(app(), call_);
  timer[1] = 1;
  timer[5] = kAnimalCooldownFrames;
}

// A speed that would never reach a turning height (zero, negative, not a
// number) falls back to the usual one: the jump always ends.
float thirdRoomAnimal::speed() const {
  const double s = g().animalSpeed;
  return s > 0 && s < 1e6 ? static_cast<float>(s) : static_cast<float>(kAnimalSpeed);
}

void loadAnimalImage(Obj& self, int key) {
  const std::string look(kAnimalKeys[static_cast<size_t>(key)].look);
  self.image =
      loadSprite(self.app(), "UI/animals/animal_" + look + ".png", "spr_third_room_animal_" + look);
}

}  // namespace tt::game
