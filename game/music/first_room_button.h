// The keys of the piano screen. firstRoomButton holds what all keys share
// (the touch poll and the frame animation); firstRoomKey, registered once
// per row of kPianoKeys, adds the row's note, image and title.
#pragma once

#include "game/base/app.h"
#include "game/music/multi_touch.h"
#include "game/music/piano_note.h"

namespace tt::game {

// Timers: the trigger plays the note, the guard (multi_touch.h) keeps it
// from re-triggering, kAnimateTimer steps the frame animation, one frame
// per game frame, from the current frame through the last and back to 0.
// The image's frames 1 to kRetriggerFrames show the key down, the ones
// after spring it back; a note on a key still animating takes it back to
// its first down frame, so a held finger (a note every kRetriggerFrames)
// keeps the key down and a tap lets it spring back.
class firstRoomButton : public Obj {
 public:
  static constexpr int kAnimateTimer = 2;
  static constexpr int kFirstDownFrame = 1;

  void onCreate() override;
  void onTimer(int n) override;
  void onOverlayDraw() override;  // polls only; the key draws as its image
  void onPointerEnter() override;
};

// The key types firstRoomDoButton .. firstRoomDo2Button; the variant is the
// key number.
class firstRoomKey : public firstRoomButton {
 public:
  void onCreate() override;
  void onTimer(int n) override;

  PianoNote note;  // resolved at creation
};

}  // namespace tt::game
