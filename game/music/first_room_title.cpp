#include "game/music/first_room_title.h"

#include "game/base/image_cache.h"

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
  if (n == kShrinkTimer) shrink();
  if (n == kGrowTimer) grow();
}

// Also the start of a bounce; a bounce under way is not restarted.
void firstRoomTitle::shrink() {
  if (timer[kShrinkTimer] > 0 || timer[kGrowTimer] > 0) return;
  if (xscale > kNarrowest + kMargin) {
    xscale -= kScaleStep;
    y -= kRise;
    timer[kShrinkTimer] = 1;
  } else {
    timer[kGrowTimer] = 1;
  }
  frame = 1;
}

void firstRoomTitle::grow() {
  if (xscale < 1 - kMargin) {
    xscale += kScaleStep;
    y += kRise;
    timer[kGrowTimer] = 1;
    return;
  }
  xscale = 1;
  frame = 0;
  y = ystart;
}

void firstRoomKeyTitle::onCreate() {
  firstRoomTitle::onCreate();
  const PianoKey* row = rowOf(kPianoKeys, *this);
  if (!row) return;
  const std::string note(row->note);
  image = loadSprite(app(), "UI/piano/title_" + note + ".png", "spr_first_room_title_" + note);
}

}  // namespace tt::game
