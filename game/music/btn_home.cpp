#include "game/music/btn_home.h"

#include "game/base/helpers.h"
#include "game/base/image_cache.h"
#include "game/base/view.h"
#include "game/music/win_end.h"

namespace tt::game {

void btnHome::onCreate() {
  btn::onCreate();
  track_back_key = true;
  image = loadSprite(app(), "UI/transport/btn_home.png", "spr_btn_home");
}

// On the music screens the platform also delivers pointer 0's press itself,
// past the dispatcher: while the interface is blocked that one must not get
// through either.
void btnHome::onPress() {
  if (mt_enable) btn::onPress();
}

void btnHome::onLateFrame() {
  anchor_right_edge(*this);
}

void btnHome::onUser(int n) {
  if (n != kActivate) return;
  btn_frozen = true;
  start_win_end(app());
}

void btnHome::onBackKey() {
  if (!btn_frozen) runUser(kActivate);
}

}  // namespace tt::game
