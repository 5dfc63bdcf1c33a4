// The note names above the piano keys. A note bounces its title: four
// frames shrinking its width and rising, four growing back and sinking, then
// at rest. firstRoomTitle holds the whole behaviour; each title type only
// picks its image.
#pragma once

#include "game/app/app.h"
#include "game/music/piano_note.h"

namespace tt::game {

// Timers: 0 shrinks, 1 grows. Frame 0 at rest, 1 while bouncing.
class firstRoomTitle : public Obj {
 public:
  void onCreate() override;
  void onTimer(int n) override;

 private:
  void shrink();
  void grow();
};

// Loads the image of the title of key `key` for `self`.
void loadPianoTitleImage(Obj& self, int key);

template <int Key>
class firstRoomNoteTitle : public firstRoomTitle {
 public:
  static_assert(Key >= 0 && Key < static_cast<int>(kPianoKeys.size()));

  void onCreate() override {
    firstRoomTitle::onCreate();
    loadPianoTitleImage(*this, Key);
  }
};

using firstRoomDoTitle = firstRoomNoteTitle<0>;
using firstRoomReTitle = firstRoomNoteTitle<1>;
using firstRoomMiTitle = firstRoomNoteTitle<2>;
using firstRoomFaTitle = firstRoomNoteTitle<3>;
using firstRoomSolTitle = firstRoomNoteTitle<4>;
using firstRoomLaTitle = firstRoomNoteTitle<5>;
using firstRoomSiTitle = firstRoomNoteTitle<6>;
using firstRoomDo2Title = firstRoomNoteTitle<7>;

}  // namespace tt::game
