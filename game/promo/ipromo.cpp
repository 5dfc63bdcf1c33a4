#include "game/promo/ipromo.h"

#include "engine/skeleton.h"
#include "game/base/helpers.h"
#include "game/menus/outside_link.h"
#include "game/menus/parental_gate.h"
#include "game/promo/badge_spot.h"
#include "game/ui/dlg.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>

namespace tt::game {

namespace {

constexpr int kFramesPerSecond = 30;
// The icon fills the animation's icon window at this size, pixels.
constexpr float kIconSide = 120;
constexpr std::string_view kIconBone = "icon";
constexpr float kDiscRadius = 95;  // the animation's disc at rest, pixels
// The menu's buttons: three tiles, the parent-corner and language buttons;
// room for a few more.
constexpr size_t kMaxMenuButtons = 12;

// A button's box at rest: a squeeze in progress does not shrink it.
Entity::Box restingBox(const Entity& e) {
  const Entity::Box b = e.bbox();
  const float sx = std::max(1.0f, 1.0f / std::max(std::abs(e.xscale), 0.01f));
  const float sy = std::max(1.0f, 1.0f / std::max(std::abs(e.yscale), 0.01f));
  const float cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  const float hw = (b.right - b.left) / 2 * sx, hh = (b.bottom - b.top) / 2 * sy;
  return {cx - hw, cy - hh, cx + hw, cy + hh};
}

nlohmann::json promo(App& app, std::string_view call,
                     nlohmann::json args = nlohmann::json::array()) {
  return app.platform().callService("promo", call, args);
}

// Accepts a boolean or a number as the service's answer; null, text and other kinds count as
// false.
bool truth(const nlohmann::json& v) {
  return v.is_boolean() ? v.get<bool>() : (v.is_number() && v.get<double>() != 0);
}

// Whole seconds as frames; `fallback` for anything that is not a positive number.
int secondsAsFrames(const nlohmann::json& v, int fallback) {
  if (!v.is_number() || v.get<double>() <= 0) return fallback;
  // Fractions are dropped, so 2.9 gives 60 frames; the cap of 3600 gives 108000 and keeps the
  // conversion in range.
  return static_cast<int>(std::min(v.get<double>(), 3600.0)) * kFramesPerSecond;
}

}  // namespace

std::string_view promo_placeholder_url() {
  return TINYTUNES_MAKER_SITE;
}

// --- the scheduler ---

void ipromo_control::onCreate() {
  App& a = app();
  // On Windows the badge needs no notification; elsewhere onNotify must set this flag first.
  initialize = a.system() == SystemKind::kWindows;
  room_list = {a.ids.rm_menu};
  promo(a, "promo_init", nlohmann::json::array({0}));
}

bool ipromo_control::onBadgeScreen() const {
  return std::find(room_list.begin(), room_list.end(), app().screen()) != room_list.end();
}

void ipromo_control::onTimer(int n) {
  if (n != kPromoPollTimer) return;
  App& a = app();
  // Armed before the checks, so that a failed one is tried again at the next poll; the timer goes
  // idle only when a badge is about to be created.
  timer[kPromoPollTimer] = kPromoPollFrames;
  if (!initialize || !onBadgeScreen() || !a.platform().online() || a.g.ad == 0) return;
  if (a.system() != SystemKind::kWindows && !truth(promo(a, "promo_validate"))) return;
  timer[kPromoPollTimer] = -1;
  const Point c = screen_centre(a);
  a.world.create<ipromo>(c.x, c.y, kPromoDepth);
}

void ipromo_control::onNotify(const nlohmann::json& note) {
  if (text_member(note, "service") != "promo") return;
  initialize = true;
  timer[kPromoPollTimer] = kPromoReadyWaitFrames;
}

void ipromo_control::onScreenStart() {
  if (onBadgeScreen()) timer[kPromoPollTimer] = kPromoScreenWaitFrames;
}

void ipromo_control::onScreenEnd() {
  // Off the badge screens no badge comes: its pictures' memory goes back.
  if (onBadgeScreen()) onDestroy();
}

void ipromo_control::onDestroy() {
  sprite_delete_safe(app(), animation_);
  animation_ = kNoImage;
}

ImageId ipromo_control::badgeAnimation() {
  App& a = app();
  if (!a.world.images().exists(animation_))
    animation_ = loadAnimation(a.platform(), a.world.images(), kPromoAnimation);
  return animation_;
}

// --- the badge ---

void ipromo::onCreate() {
  App& a = app();
  depth = kPromoDepth;
  auto* control =
      static_cast<ipromo_control*>(a.world.first(a.world.types().idOf<ipromo_control>()));
  image = control ? control->badgeAnimation()
                  : loadAnimation(a.platform(), a.world.images(), kPromoAnimation);
  owns_image_ = !control;
  if (const Skeleton* s = skeletonOf(a.world.images(), image)) {
    pose_.resize(s->bones.size());
    for (size_t i = 0; i < s->bones.size(); ++i)
      if (s->bones[i].name == kIconBone) icon_bone_ = static_cast<int>(i);
  }
  startTrack(kPromoArrive);
  place();
  dlg_type_ = a.world.types().idOf<dlg>();
  gate_type_ = a.world.types().idOf<captcha>();
  url = promo_placeholder_url();
  if (a.system() != SystemKind::kWindows) {
    const nlohmann::json current = promo(a, "promo_get");
    if (!current.is_string() || current.get<std::string>() == kEmptyPromo) {
      destroy();
      return;
    }
    takeServiceAnswers();
  }
  timer[kPromoLifeTimer] = time_life;
}

void ipromo::takeServiceAnswers() {
  App& a = app();
  time_life = secondsAsFrames(promo(a, "promo_life"), kPromoDefaultLife);
  time_pause = secondsAsFrames(promo(a, "promo_pause"), kPromoDefaultPause);
  const nlohmann::json link = promo(a, "promo_link");
  if (link.is_string() && !link.get<std::string>().empty()) url = link.get<std::string>();
  const nlohmann::json picture = promo(a, "promo_picture");
  const nlohmann::json file = promo(a, "promo_icon", nlohmann::json::array({picture}));
  // Without an icon file the badge still runs, and onDraw shows only its animation.
  if (!file.is_string()) return;
  if (std::optional<ImageDesc> desc = a.platform().loadImage(file.get<std::string>())) {
    desc->origin_x = static_cast<float>(desc->width) / 2;
    desc->origin_y = static_cast<float>(desc->height) / 2;
    icon = a.world.images().add(std::move(*desc));
  }
}

void ipromo::onDestroy() {
  App& a = app();
  if (a.world.images().exists(icon)) {
    a.world.images().free(icon);
    dlog(a, "promo: icon freed");
  }
  icon = kNoImage;
  if (owns_image_) sprite_delete_safe(a, image);
  image = kNoImage;
  if (Entity* control = a.world.first(a.world.types().idOf<ipromo_control>()))
    control->timer[kPromoPollTimer] = time_pause;
}

void ipromo::onTimer(int n) {
  if (n == kPromoLifeTimer) startTrack(kPromoLeave);
}

void ipromo::onAnimationEnd() {
  const std::string_view ended = trackName();
  if (ended == kPromoArrive || ended == kPromoIdle)
    startTrack(kPromoIdle);
  else if (ended == kPromoLeave)
    destroy();
}

// No message to the child while an advert plays: a debug line, and nothing
// opens. Otherwise the page opens only for a grown-up who solves the gate.
void ipromo::onPress() {
  App& a = app();
  if (truth(promo(a, "promo_is_playing_ad"))) {
    dlog(a, kTapIgnoredLine);
    return;
  }
  OutsideLink::behindGate(a, *this, url);
}

void ipromo::place() {
  App& a = app();
  const ImageDesc* canvas = a.world.images().get(image);
  if (!canvas) return;
  std::array<Entity::Box, kMaxMenuButtons> taken{};
  size_t n = 0;
  // What lies below the badge: a dialog or gate open meanwhile hides it.
  a.world.forEachOf<mtObj>([&](const mtObj& e) {
    if (&e != this && e.depth > depth && n < taken.size()) taken[n++] = restingBox(e);
  });
  const Point spot =
      badge_spot(a.world.view, std::span(taken.data(), n),
                 static_cast<float>(canvas->width) / 2 * std::abs(xscale),
                 static_cast<float>(canvas->height) / 2 * std::abs(yscale), screen_centre(a));
  x = spot.x;
  y = spot.y;
}

// Dialogs and the gate are nearer in depth as well; hiding the badge keeps
// it out of their way entirely, and out of a child's reach behind them.
void ipromo::onLateFrame() {
  const World& w = world();
  cover((dlg_type_ != kNone && w.count(dlg_type_) > 0) ||
        (gate_type_ != kNone && w.count(gate_type_) > 0));
}

void ipromo::cover(bool covered) {
  if (covered == covered_) return;
  covered_ = covered;
  visible = mt_enable = !covered;
  if (covered) {
    held_life_ = std::exchange(timer[kPromoLifeTimer], -1);
    held_speed_ = std::exchange(anim_speed, 0.0f);
  } else {
    timer[kPromoLifeTimer] = held_life_;
    anim_speed = held_speed_;
  }
}

bool ipromo::mtHit(float px, float py) const {
  // Taking the larger absolute scale keeps the radius positive when mirrored: scales of -1 and 0.5
  // give 95 pixels.
  const float r = kDiscRadius * std::max(std::abs(xscale), std::abs(yscale));
  return std::hypot(px - x, py - y) <= r;
}

void ipromo::onScreenEnd() {
  // Destroyed explicitly so that onDestroy frees both images and starts the pause.
  destroy();
}

// The service's icon sits on the animation's icon bone, over the built-in one.
void ipromo::onDraw() {
  drawSelf();
  const ImageStore& images = world().images();
  const Skeleton* s = skeletonOf(images, image);
  const ImageDesc* ic = images.get(icon);
  if (!s || !ic || icon_bone_ < 0) return;
  const ImageDesc* canvas = images.get(image);
  // The pose starts from the canvas's corner, not its origin: with x 300, origin 100 and scale 0.5
  // the root lies at 250.
  const BonePose root{x - canvas->origin_x * xscale, y - canvas->origin_y * yscale, angle, xscale,
                      yscale};
  poseSkeleton(*s, track, static_cast<float>(frameIndex()), root, pose_);
  const BonePose& p = pose_[static_cast<size_t>(icon_bone_)];
  ImageDraw d;
  d.image = icon;
  d.x = p.x;
  d.y = p.y;
  d.angle = p.rotation;
  // Fits the longer side: a 240 by 160 icon gets 0.5 and covers 120 by 80 before the bone's own
  // scale.
  const float fit = kIconSide / static_cast<float>(std::max(ic->width, ic->height));
  d.xscale = p.scale_x * fit;
  d.yscale = p.scale_y * fit;
  d.alpha = alpha;
  world().platform().renderer().drawImage(d);
}

}  // namespace tt::game
