#include "game/base/free_res.h"

#include "game/base/image_cache.h"
#include "game/base/navigation.h"

namespace tt::game {

void free_res::onCreate() {
  App& a = app();
  image = screen_to_sprite(a);
  // The snapshot is in window pixels; scaled to the view it covers the
  // picture it was taken of exactly.
  if (const ImageDesc* shot = a.world.images().get(image); shot && shot->width > 0) {
    xscale = yscale = a.world.view.w / static_cast<float>(shot->width);
  }
  const ScreenDef* screen = a.world.screenDef();
  x = screen ? screen->width / 2 : static_cast<float>(g().ref_width / 2);
  y = screen ? screen->height / 2 : static_cast<float>(g().ref_height / 2);
  rmm = kNone;
  type = kNone;
  a.world.gotoScreen(a.ids.rm_free_res);
}

void free_res::onScreenStart() {
  App& a = app();
  if (a.screen() != a.ids.rm_free_res) {
    // The target, or a screen some later change of screen chose instead:
    // either way this navigation is over.
    destroy();
    return;
  }
  FreeRes(a);  // the snapshot too: it is queued
  image = kNoImage;
  timer[kGotoTimer] = 1;
}

void free_res::onTimer(int n) {
  if (n == kGotoTimer) room_goto_ext(app(), rmm, type, true);
}

}  // namespace tt::game
