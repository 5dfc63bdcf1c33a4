#include "game/music/win_end.h"

#include "engine/skeleton.h"
#include "game/base/helpers.h"
#include "game/base/navigation.h"
#include "game/services/mediation.h"
#include "game/ui/mt_obj.h"

namespace tt::game {

namespace {
static_assert(win_end::kFallbackTimer == mediation::kCallerFallbackTimer);
constexpr int kAdsLoadDelay = 60;  // the ads controller loads two seconds later
constexpr int kCrossFade = 0;

void set_interface_enabled(World& world, bool enabled) {
  world.forEach(world.types().idOf<mtObj>(),
                [&](Entity& e) { static_cast<mtObj&>(e).mt_enable = enabled; });
}
}  // namespace

win_end* start_win_end(App& app) {
  const ScreenDef* screen = app.world.screenDef();
  const float w = screen ? screen->width : static_cast<float>(app.g.ref_width);
  const float h = screen ? screen->height : static_cast<float>(app.g.ref_height);
  return static_cast<win_end*>(create_entity(app, w / 2, h / 2, app.world.types().idOf<win_end>()));
}

mediation* win_end::ads() const {
  return static_cast<mediation*>(world().first(world().types().idOf<mediation>()));
}

void win_end::onCreate() {
  set_interface_enabled(world(), false);
  if (mediation* m = ads()) m->runUser(mediation::kHideBanner);
  depth = kWinEndDepth;
  image = loadAnimation(app().platform(), world().images(), kWinEndAnimation);
  // An animation too short to reach the hold would wrap and end the entity
  // with the interface still blocked: it counts as missing.
  if (frameCount() > kWinEndHoldFrame) {
    ImageDesc* desc = world().images().getMutable(image);
    desc->origin_x = static_cast<float>(desc->width) / 2;
    desc->origin_y = static_cast<float>(desc->height) / 2;
  } else {
    sprite_delete_safe(app(), image);
    image = kNoImage;
    dlog(app(), "win_end: no end animation, going on at once");
  }
  ps = false;
  inter_only = false;
}

// Without an animation the hold is reached at the first frame handler, once
// the creator has had its say about inter_only.
void win_end::onFrame() {
  if (ps) return;
  if (image != kNoImage && frameIndex() < kWinEndHoldFrame) return;
  hold();
}

void win_end::hold() {
  ps = true;
  anim_speed = 0;
  mediation* m = ads();
  if (g().ad == 0 || !m) return resume();
  if (!m->time_inter || !m->int_load) {
    if (!m->int_load) m->timer[mediation::kLoadInterstitialTimer] = kAdsLoadDelay;
    return resume();
  }
  timer[kFallbackTimer] = kWinEndFallbackFrames;
  g().show_inter_in_music = false;
  m->runUser(mediation::kShowInterstitial);
  m->callback = {id(), kContinue};
}

void win_end::onTimer(int n) {
  if (n == kFallbackTimer) resume();
}

void win_end::onUser(int n) {
  if (n == kContinue) resume();
}

// Runs once per entity: the ads controller idles the fallback timer before
// it calls back, and the fallback clears the callback.
void win_end::resume() {
  if (mediation* m = ads()) m->callback = kNoCallback;
  set_interface_enabled(world(), true);
  anim_speed = 1;
  if (inter_only) {
    // No animation to play to its end: this is its end.
    if (image == kNoImage) destroy();
    return;
  }
  App& a = app();
  a.g.room_next_ = a.ids.rm_menu;
  room_goto_ext(a, a.ids.rm_menu, kCrossFade, true);
}

void win_end::onAnimationEnd() {
  sprite_delete_safe(app(), image);
  image = kNoImage;
  destroy();
}

void win_end::onDestroy() {
  sprite_delete_safe(app(), image);
  image = kNoImage;
  if (mediation* m = ads()) m->timer[mediation::kPlaceBannerTimer] = 1;
}

// Ending with the screen skips the destroy handler; the animation is ours
// to free all the same.
void win_end::onScreenEnd() {
  sprite_delete_safe(app(), image);
  image = kNoImage;
}

}  // namespace tt::game
