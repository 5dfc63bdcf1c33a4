/*
 * Looks the entity's image handle up in the world's store on each call, so a freed image gives an
 * empty box, no hit and no drawing. hit goes from cheap to exact: the box from bbox first, then
 * the mask. The two use opposite rotations, so a sign changed in one must change in the other.
 */
#include "engine/entity.h"

#include "engine/skeleton.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>

namespace tt {

TypeId Entity::type() const {
  return info_->id;
}

bool Entity::is(TypeId base) const {
  // kNone (-1) would become a huge index in the cast, so the range is tested first.
  return base >= 0 && base < kMaxTypes && info_->ancestors.test(static_cast<size_t>(base));
}

void Entity::destroy() {
  // destroying_ is set before the handler, so a destroy() from inside onDestroy returns here;
  // dead_ is set after it, so alive() stays true while the handler runs.
  if (dead_ || destroying_) return;
  destroying_ = true;
  onDestroy();
  dead_ = true;
  world_->any_dead_ = true;
}

int Entity::frameCount() const {
  const ImageStore& images = world_->images();
  const ImageDesc* img = images.get(image);
  if (img && img->skeleton) return trackFrames(images, image, track);
  return images.frameCount(image);
}

bool Entity::startTrack(std::string_view name) {
  const int found = findTrack(world_->images(), image, name);
  if (found < 0) return false;
  track = found;
  frame = 0;
  return true;
}

std::string_view Entity::trackName() const {
  return tt::trackName(world_->images(), image, track);
}

Entity::Box Entity::bbox() const {
  const ImageDesc* img = world_->images().get(image);
  if (!img) return {x, y, x, y};
  // Corners of the opaque box relative to the origin, scaled and rotated.
  const float l = (static_cast<float>(img->box_left) - img->origin_x) * xscale;
  const float r = (static_cast<float>(img->box_right) - img->origin_x) * xscale;
  const float t = (static_cast<float>(img->box_top) - img->origin_y) * yscale;
  const float b = (static_cast<float>(img->box_bottom) - img->origin_y) * yscale;
  // A negative scale swaps the edges: with box 2 to 10, origin 4, xscale -1 and x 100, l is 2 and
  // r is -6, giving 94 to 102.
  if (angle == 0) {
    return {x + std::min(l, r), y + std::min(t, b), x + std::max(l, r), y + std::max(t, b)};
  }
  const float rad = angle * 3.14159265358979f / 180.0f;
  const float c = std::cos(rad), s = std::sin(rad);
  Box box{x, y, x, y};
  // The first corner replaces the starting box, since the position itself may lie outside the
  // image.
  bool first = true;
  for (const float cx : {l, r}) {
    for (const float cy : {t, b}) {
      // Counter-clockwise on screen, where y grows downwards.
      const float wx = x + cx * c + cy * s;
      const float wy = y - cx * s + cy * c;
      if (first) {
        box = {wx, wy, wx, wy};
        first = false;
      } else {
        box = {std::min(box.left, wx), std::min(box.top, wy), std::max(box.right, wx),
               std::max(box.bottom, wy)};
      }
    }
  }
  return box;
}

bool Entity::hit(float px, float py, bool precise) const {
  const ImageDesc* img = world_->images().get(image);
  if (!img) return false;
  const Box box = bbox();
  if (px < box.left || px >= box.right || py < box.top || py >= box.bottom) return false;
  if (!precise || img->mask.empty()) return true;
  // A rotated image with one zero scale can still have a box with area, so the divisions below
  // need this test.
  if (xscale == 0 || yscale == 0) return false;
  // Back into image pixels: undo the rotation, then the scale.
  float dx = px - x, dy = py - y;
  if (angle != 0) {
    const float rad = angle * 3.14159265358979f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const float ux = dx * c - dy * s;
    const float uy = dx * s + dy * c;
    dx = ux;
    dy = uy;
  }
  // floor, not a bare cast: -0.5 must become -1, which solidAt rejects, not pixel 0.
  const auto ix = static_cast<int>(std::floor(dx / xscale + img->origin_x));
  const auto iy = static_cast<int>(std::floor(dy / yscale + img->origin_y));
  return ImageStore::solidAt(*img, frameIndex(), ix, iy);
}

void Entity::drawSelf(float fade) const {
  const ImageDesc* img = world_->images().get(image);
  if (!img) return;
  ImageDraw d;
  d.image = image;
  d.frame = frameIndex();
  d.x = x;
  d.y = y;
  d.xscale = xscale;
  d.yscale = yscale;
  d.angle = angle;
  d.tint = tint;
  // Fades this draw only; the entity's own alpha stays as it was.
  d.alpha = alpha * fade;
  if (img->skeleton)
    drawAnimation(world_->platform().renderer(), world_->images(), d, track);
  else
    world_->platform().renderer().drawImage(d);
}

}  // namespace tt
