/*
 * Passes a touch on an animal to its button, and runs the call and jump when the button answers
 * through the call timer. The jump is a chain of timer phases, each re-arming itself until its
 * height is reached and then handing over to the next. The phase timers and the cooldown together
 * keep a second call from starting mid-jump.
 */
#include "game/music/third_room_animal.h"

#include "game/base/image_cache.h"
#include "game/music/multi_touch.h"
#include "game/music/sequencer.h"
#include "game/music/third_room_button.h"

#include <string>
#include <string_view>

namespace tt::game {

namespace {
constexpr std::string_view kAnimalPrefix = "thirdRoomAnimal";
constexpr std::string_view kButtonPrefix = "thirdRoomButton";

// Whether a timer of first..last is above `above`.
bool anyCounting(const Entity& e, int first, int last, int above) {
  for (int t = first; t <= last; ++t)
    if (e.timer[static_cast<size_t>(t)] > above) return true;
  return false;
}
}  // namespace

void thirdRoomAnimal::onCreate() {
  frame = 0;
  anim_speed = 0;
  // Shared by the animals and read again at each jump step; creating any animal resets it.
  g().animalSpeed = kAnimalSpeed;
  const std::string_view name = typeInfo().name;
  if (name.size() < kAnimalPrefix.size()) return;
  std::string button(kButtonPrefix);
  button += name.substr(kAnimalPrefix.size());
  target_obj = world().types().find(button);
}

// The button's rest guards it; its touch-poll guard does not count here.
void thirdRoomAnimal::onFrame() {
  if (pointerWentDownOn(*this)) press();
}

void thirdRoomAnimal::press() {
  // The limit of -1 also counts a timer standing at 0 as busy, which makes touches stricter than
  // the button's own call, where only values above 0 block.
  if (anyCounting(*this, kCallTimer, kCooldownTimer, -1)) return;
  if (isReplay(app()) && !g().pausedReplay) return;
  world().forEach(target_obj, [](Entity& button) {
    if (button.timer[thirdRoomButton::kRestTimer] > -1) return;
    if (button.timer[kTriggerTimer] < 0) button.timer[kTriggerTimer] = 1;
  });
}

void thirdRoomAnimal::onTimer(int n) {
  const float step = speed();
  switch (n) {
    case kCallTimer:
      call();
      return;
    case kLiftOffTimer:
      // At the usual speed of 10, one step lifts the animal to 10 and the next run turns to the
      // rise. That climbs to 70, the first fall ends at 30, just under 32, and landing takes three
      // more steps to 0.
      if (height() < kAnimalLiftOff) {
        y -= step;
        timer[kLiftOffTimer] = 1;
        return;
      }
      frame = 1;
      timer[kRiseTimer] = 1;
      return;
    case kRiseTimer:
      if (height() < kAnimalJumpHeight) {
        y -= step;
        timer[kRiseTimer] = 1;
        return;
      }
      timer[kFallTimer] = 1;
      return;
    case kFallTimer:  // the first fall
      if (height() > kAnimalLanding) {
        y += step;
        timer[kFallTimer] = 1;
        return;
      }
      frame = 0;
      timer[kLandingTimer] = 1;
      return;
    case kLandingTimer:
      if (height() > 0) {
        y += step;
        timer[kLandingTimer] = 1;
        return;
      }
      // A speed changed mid-jump can carry the last step past the start: from 30 at speed 20 the
      // heights are 10, then -10.
      y = ystart;
      return;
    default:
      return;
  }
}

void thirdRoomAnimal::call() {
  // The phases are checked besides the cooldown because a slower animalSpeed can make the jump
  // outlast its 20 frames.
  if (anyCounting(*this, kLiftOffTimer, kCooldownTimer, 0)) return;
  playThirdRoomAnimal(app(), call_);
  timer[kLiftOffTimer] = 1;
  timer[kCooldownTimer] = kAnimalCooldownFrames;
}

// A speed that would never reach a turning height (zero, negative, not a
// number) falls back to the usual one: the jump always ends.
float thirdRoomAnimal::speed() const {
  const double s = g().animalSpeed;
  return s > 0 && s < 1e6 ? static_cast<float>(s) : static_cast<float>(kAnimalSpeed);
}

void thirdRoomKeyAnimal::onCreate() {
  thirdRoomAnimal::onCreate();
  const AnimalKey* row = rowOf(kAnimalKeys, *this);
  if (!row) return;
  call_ = resolveAnimalCall(app(), row->number);
  const std::string look(row->look);
  image = loadSprite(app(), "UI/animals/animal_" + look + ".png", "spr_third_room_animal_" + look);
}

}  // namespace tt::game
