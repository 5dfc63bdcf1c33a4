/*
 * Plays the change from an old screen's snapshot to the new frame canvas. The creator sets type
 * and then runs kStart, which takes the snapshot and switches the world's automatic presentation
 * off. From then on onPostDraw draws both pictures each frame and advances pos, until it runs
 * kFinish, which frees the snapshot and destroys the object. onDestroy switches automatic
 * presentation back on.
 */
#include "game/base/swap_room.h"

#include "game/base/ease.h"
#include "game/base/helpers.h"
#include "game/base/image_cache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tt::game {

namespace {

constexpr double kFadeStep = 0.1;    // 10 frames
constexpr double kSlideStep = 0.04;  // 25 frames
// Ten additions of 0.1 give 0.9999999999999999, so an exact comparison with 1 would add a frame.
constexpr double kEndTolerance = 0.00001;
constexpr float kMaxBlur = 20;

}  // namespace

void swap_room::onCreate() {
  pos = 0;
  type = 0;
  anim_sped = kFadeStep;
  blur_ = Renderer::shader("blur");
  blur_lvl_ = Renderer::shaderParam(blur_, "blur_lvl");
  pixel_size_ = Renderer::shaderParam(blur_, "pixel_size");
}

void swap_room::onDestroy() {
  // Only a transition that switched presentation off restores it; one that never started leaves
  // the flag alone.
  if (presenting_) world().auto_present = true;
  presenting_ = false;
}

void swap_room::onUser(int n) {
  if (n == kStart) start();
  if (n == kFinish) finish();
}

void swap_room::start() {
  // Leaves before the loop below, so a change without a transition does not stop one already
  // running.
  if (type == kNoTransition) {
    destroy();
    return;
  }
  // A newer transition replaces one still running.
  world().forEachOf<swap_room>([this](swap_room& other) {
    if (&other == this) return;
    sprite_delete_safe(other.app(), other.image);
    other.destroy();
  });
  image = screen_to_sprite(app());
  pos = 0;
  // Set after the loop, because onDestroy of a presenting transition turns the flag back on.
  world().auto_present = false;
  presenting_ = true;
}

void swap_room::finish() {
  // The handle stays in load_res as well; a later FreeRes meets a freed image there, which
  // sprite_delete_safe ignores.
  sprite_delete_safe(app(), image);
  image = kNoImage;
  destroy();
}

bool swap_room::snapshotAt(float left, float top, ImageDraw& d) const {
  const ImageDesc* shot = world().images().get(image);
  if (!shot || shot->width <= 0 || shot->height <= 0) return false;
  const auto w = static_cast<float>(g().display_w), h = static_cast<float>(g().display_h);
  d.image = image;
  d.x = left + w / 2;  // the snapshot's origin is its centre
  d.y = top + h / 2;
  // Stretches the snapshot to the port: a 512 pixel wide shot in a 1024 pixel port gets scale 2.
  d.xscale = w / static_cast<float>(shot->width);
  d.yscale = h / static_cast<float>(shot->height);
  return true;
}

void swap_room::onPostDraw() {
  if (!presenting_) return;
  Renderer& r = world().platform().renderer();
  int win_w = 0, win_h = 0;
  world().platform().windowSize(win_w, win_h);
  const auto display_w = static_cast<float>(g().display_w);
  const auto dx = static_cast<float>((win_w - g().display_w) / 2);
  const auto dy = static_cast<float>((win_h - g().display_h) / 2);

  if (type == kSlide) {
    anim_sped = kSlideStep;
    const double e = ease_curve(2, pos);
    // Both pictures move left together. With display_w 1000 and e at 0.25, the snapshot sits 250
    // pixels left of the port and the canvas starts 750 pixels into it.
    const auto offset = static_cast<float>(e * g().display_w);
    r.clear(kBlack);
    r.setShader(blur_);
    // The blur is zero at e 0 and 1 and peaks at kMaxBlur when e is 0.5.
    r.setShaderParam(blur_lvl_, static_cast<float>(std::sin(e * std::numbers::pi)) * kMaxBlur);
    if (const ImageDesc* shot = world().images().get(image); shot && shot->width > 0)
      r.setShaderParam(pixel_size_, 1.0f / static_cast<float>(shot->width));
    r.setBlending(false);
    const float canvas_x = dx + display_w - offset;
    if (ImageDraw shot; snapshotAt(dx - offset, dy, shot))
      r.drawSlide(shot, canvas_x, dy);
    else
      r.drawFrameCanvas(canvas_x, dy, 1);
    // Blending and shader are put back so that later drawing does not inherit them.
    r.setBlending(true);
    r.setShader(kNone);
  } else {
    anim_sped = kFadeStep;
    const auto opacity = static_cast<float>(pos);
    if (ImageDraw shot; snapshotAt(dx, dy, shot))
      r.drawFade(shot, dx, dy, opacity);
    else
      r.drawFrameCanvas(dx, dy, opacity);
  }

  // Advancing after drawing means the first frame shows pos 0 and the last one 0.9 for a fade or
  // 0.96 for a slide; pos 1 is never drawn here.
  pos = std::clamp(pos + anim_sped, 0.0, 1.0);
  if (std::abs(pos - 1) < kEndTolerance) runUser(kFinish);
}

}  // namespace tt::game
