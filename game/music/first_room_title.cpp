#include "game/music/first_room_title.h"

#include "game/app/image_cache.h"

#include <string>

namespace tt::game {

namespace {
constexpr float kScaleStep = 0.05f;
constexpr float kNarrowest = 0.8f;
constexpr float kRise = 5;  // layout units per frame
// The scale moves in steps of 0.05 in float: compare with a margin, so the
// bounce takes exactly four steps each way.
constexpr float kMargin = 0.001f;
}  // namespace

void firstRoomTitle::onCreate() {
  anim_speed = 0;
  frame = 0;
}

void firstRoomTitle::onTimer(int n) {
  if (n == 0) shrink();
  if (n == 1) grow();
}

// Also the start of a bounce; a bounce under way is not restarted.
void firstRoomTitle::shrink() {
  if (timer[0] > 0 || timer[1] > 0) return;
  if (xscale > kNarrowest + kMargin) {
    xscale -= kScaleStep;
    y -= kRise;
    timer[0] = 1;
  } else {
    timer[1] = 1;
  }
  frame = 1;
}

void firstRoomTitle::grow() {
  if (xscale < 1 - kMargin) {
    xscale += kScaleStep;
    y += kRise;
    timer[1] = 1;
    return;
  }
  xscale = 1;
  frame = 0;
  y = ystart;
}

void loadPianoTitleImage(Obj& self, int key) {
  const std::string note(kPianoKeys[static_cast<size_t>(key)].note);
  self.image =
      loadSprite(self.app(), "UI/piano/title_" + note + ".png", "spr_first_room_title_" + note);
}

}  // namespace tt::game
