/*
 * Leaves for the screen in g().room_pre through one kActivate handler, which both the end of btn's
 * squeeze and the back key run.
 */
#include "game/ui/btn_back.h"

#include "game/base/image_cache.h"
#include "game/base/navigation.h"

namespace tt::game {

namespace {
constexpr int kCrossFade = 0;
}  // namespace

void btnBack::onCreate() {
  btn::onCreate();
  track_back_key = true;
  image = loadSprite(app(), "UI/btn_back.png", "spr_btn_back");
}

void btnBack::onUser(int n) {
  if (n == kActivate) room_goto_ext(app(), g().room_pre, kCrossFade, true);
}

void btnBack::onBackKey() {
  runUser(kActivate);
}

}  // namespace tt::game
