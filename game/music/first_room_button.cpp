/*
 * Runs a piano key from two timers: kTriggerTimer sounds the note in firstRoomKey, then has
 * firstRoomButton start the press animation, which kAnimateTimer carries on by re-arming itself.
 * Pointer entry and the overlay draw both go to multiTouchPressed.
 */
#include "game/music/first_room_button.h"

#include "game/base/image_cache.h"
#include "game/music/multi_touch.h"

#include <string>

namespace tt::game {

void firstRoomButton::onCreate() {
  frame = 0;
  anim_speed = 0;
}

void firstRoomButton::onTimer(int n) {
  if (n == kTriggerTimer) {
    // Going on from the current frame would let a held key spring back
    // between its notes.
    if (frameIndex() > 0) frame = kFirstDownFrame;
    timer[kAnimateTimer] = 1;
  }
  if (n != kAnimateTimer) return;
  // With four frames, 2 goes to 3 and the timer is set again; the next step gives 4, past the last
  // frame, so the key returns to 0.
  frame = static_cast<float>(frameIndex() + 1);
  if (frameIndex() < frameCount()) {
    timer[kAnimateTimer] = 1;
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

void firstRoomKey::onCreate() {
  firstRoomButton::onCreate();
  const PianoKey* row = rowOf(kPianoKeys, *this);
  if (!row) return;
  note = resolvePianoNote(app(), row->number);
  const std::string name(row->note);
  image = loadSprite(app(), "UI/piano/key_" + name + ".png", "spr_first_room_key_" + name);
}

void firstRoomKey::onTimer(int n) {
  if (n == kTriggerTimer) playFirstRoomNote(app(), note);
  firstRoomButton::onTimer(n);
}

}  // namespace tt::game
