// The keys of the piano screen. firstRoomButton holds what all keys share
// (the touch poll and the frame animation); each key type adds its key
// number, which picks its note, image and title.
#pragma once

#include "game/app/app.h"
#include "game/music/piano_note.h"

namespace tt::game {

// Timers: 0 plays the note, 1 guards against re-triggering (a count, no
// handler), 2 steps the frame animation, one frame per game frame, from the
// current frame through the last and back to 0.
class firstRoomButton : public Obj {
 public:
  void onCreate() override;
  void onTimer(int n) override;
  void onOverlayDraw() override;  // polls only; the key draws as its image
  void onPointerEnter() override;
};

template <int Key>
class firstRoomKey : public firstRoomButton {
 public:
  static_assert(Key >= 0 && Key < static_cast<int>(kPianoKeys.size()));

  void onCreate() override;
  void onTimer(int n) override {
    if (n == 0) playFirstRoomNote(app(), note);
    firstRoomButton::onTimer(n);
  }

  PianoNote note;  // resolved at creation
};

using firstRoomDoButton = firstRoomKey<0>;
using firstRoomReButton = firstRoomKey<1>;
using firstRoomMiButton = firstRoomKey<2>;
using firstRoomFaButton = firstRoomKey<3>;
using firstRoomSolButton = firstRoomKey<4>;
using firstRoomLaButton = firstRoomKey<5>;
using firstRoomSiButton = firstRoomKey<6>;
using firstRoomDo2Button = firstRoomKey<7>;

// Loads the image of key `key` for `self`.
void loadPianoKeyImage(Obj& self, int key);

template <int Key>
void firstRoomKey<Key>::onCreate() {
  firstRoomButton::onCreate();
  note = resolvePianoNote(app(), Key);
  loadPianoKeyImage(*this, Key);
}

}  // namespace tt::game
