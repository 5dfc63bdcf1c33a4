// The note names above the piano keys. A note bounces its title: four
// frames shrinking its width and rising, four growing back and sinking, then
// at rest. firstRoomTitle holds the whole behaviour; firstRoomKeyTitle,
// registered once per row of kPianoKeys, only picks the row's image.
#pragma once

#include "game/base/app.h"
#include "game/music/piano_note.h"

namespace tt::game {

// Frame 0 at rest, 1 while bouncing.
class firstRoomTitle : public Obj {
 public:
  // Timers. A key's note runs kShrinkTimer at once: that starts a bounce.
  static constexpr int kShrinkTimer = 0, kGrowTimer = 1;

  void onCreate() override;
  void onTimer(int n) override;

 private:
  void shrink();
  void grow();
};

// The title types firstRoomDoTitle .. firstRoomDo2Title; the variant is the
// key number.
class firstRoomKeyTitle : public firstRoomTitle {
 public:
  void onCreate() override;
};

}  // namespace tt::game
