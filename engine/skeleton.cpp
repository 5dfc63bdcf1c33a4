// Queries, posing and drawing of skeletal animations; reading the files is
// in skeleton_load.cpp.
#include "engine/skeleton.h"

#include "engine/image.h"
#include "engine/render.h"
#include "engine/skeleton_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tt {

namespace {

// The shared range check for track numbers. A null result makes the queries answer 0 or empty
// text, and makes sampling fall back on the setup pose.
const SkeletonTrack* trackAt(const Skeleton& s, int track) {
  if (track < 0 || static_cast<size_t>(track) >= s.tracks.size()) return nullptr;
  return &s.tracks[static_cast<size_t>(track)];
}

}  // namespace

const Skeleton* skeletonOf(const ImageStore& images, ImageId image) {
  const ImageDesc* d = images.get(image);
  return d ? d->skeleton.get() : nullptr;
}

int findTrack(const ImageStore& images, ImageId image, std::string_view name) {
  const Skeleton* s = skeletonOf(images, image);
  if (!s) return -1;
  for (size_t i = 0; i < s->tracks.size(); ++i)
    if (s->tracks[i].name == name) return static_cast<int>(i);
  return -1;
}

int trackFrames(const ImageStore& images, ImageId image, int track) {
  const Skeleton* s = skeletonOf(images, image);
  const SkeletonTrack* t = s ? trackAt(*s, track) : nullptr;
  return t ? t->frames : 0;
}

std::string_view trackName(const ImageStore& images, ImageId image, int track) {
  const Skeleton* s = skeletonOf(images, image);
  const SkeletonTrack* t = s ? trackAt(*s, track) : nullptr;
  return t ? std::string_view(t->name) : std::string_view();
}

// --- posing ---

float ease(Ease kind, float t) {
  switch (kind) {
    case Ease::kLinear:
      return t;
    case Ease::kIn:
      return t * t;
    case Ease::kOut:
      return 1 - (1 - t) * (1 - t);
    case Ease::kInOut:
      // Flat at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.15625, and t = 0.5 gives 0.5.
      return t * t * (3 - 2 * t);
    case Ease::kStep:
      // Holds the earlier key's value until the next key's frame, where sampleChannel picks that
      // next key instead.
      return 0;
  }
  return t;
}

// Without keys this returns false and leaves a and b alone, so callers fill in the default first.
// Frames outside the keyed span take the nearest end key. With linear keys 10 at frame 0 and 20 at
// frame 10, frame 5 gives 15.
bool sampleChannel(const SkeletonChannel& keys, float frame, float& a, float& b) {
  if (keys.empty()) return false;
  if (frame <= static_cast<float>(keys.front().frame)) {
    a = keys.front().a;
    b = keys.front().b;
    return true;
  }
  // The first key after `frame`; keys are few, and sorted.
  const auto next = std::upper_bound(
      keys.begin(), keys.end(), frame,
      [](float f, const SkeletonKey& k) { return f < static_cast<float>(k.frame); });
  if (next == keys.end()) {
    a = keys.back().a;
    b = keys.back().b;
    return true;
  }
  // Frames up to the first key have returned already, so a key before `next` exists. Key frames
  // strictly increase, which keeps the divisor below above zero.
  const SkeletonKey& k0 = *(next - 1);
  const SkeletonKey& k1 = *next;
  const float t = ease(
      k0.ease, (frame - static_cast<float>(k0.frame)) / static_cast<float>(k1.frame - k0.frame));
  a = k0.a + (k1.a - k0.a) * t;
  b = k0.b + (k1.b - k0.b) * t;
  return true;
}

// Angles turn counter-clockwise while y grows downwards, hence the signs of the sine terms: under
// a parent turned 90 degrees, a local (10, 0) lands 10 units above the parent. Flipping one axis
// reverses the sense of a turn, so the child's rotation is negated; flipping both does not.
BonePose compose(const BonePose& parent, const BonePose& local) {
  const float rad = parent.rotation * std::numbers::pi_v<float> / 180;
  const float c = std::cos(rad), s = std::sin(rad);
  const float lx = local.x * parent.scale_x, ly = local.y * parent.scale_y;
  const bool mirrored = (parent.scale_x < 0) != (parent.scale_y < 0);
  BonePose world;
  world.x = parent.x + lx * c + ly * s;
  world.y = parent.y - lx * s + ly * c;
  world.rotation = parent.rotation + (mirrored ? -local.rotation : local.rotation);
  world.scale_x = parent.scale_x * local.scale_x;
  world.scale_y = parent.scale_y * local.scale_y;
  return world;
}

// Keyed values replace the setup values and are not added to them. A channel without keys keeps
// the setup value.
BonePose sampleBone(const Skeleton& s, int track, int bone, float frame) {
  BonePose pose = s.bones[static_cast<size_t>(bone)].setup;
  const SkeletonTrack* t = trackAt(s, track);
  if (!t) return pose;
  const BoneTimeline& line = t->bones[static_cast<size_t>(bone)];
  float unused = 0;
  sampleChannel(line.position, frame, pose.x, pose.y);
  sampleChannel(line.rotation, frame, pose.rotation, unused);
  sampleChannel(line.scale, frame, pose.scale_x, pose.scale_y);
  return pose;
}

float sampleOpacity(const Skeleton& s, int track, int slot, float frame) {
  float opacity = s.slots[static_cast<size_t>(slot)].opacity;
  const SkeletonTrack* t = trackAt(s, track);
  float unused = 0;
  if (t) sampleChannel(t->slots[static_cast<size_t>(slot)], frame, opacity, unused);
  return opacity;
}

// s.order puts parents before their children, so out[parent] is already in root space when a child
// reads it. `out` needs room for one pose per bone.
void poseSkeleton(const Skeleton& s, int track, float frame, const BonePose& root,
                  std::span<BonePose> out) {
  for (const int i : s.order) {
    const SkeletonBone& bone = s.bones[static_cast<size_t>(i)];
    const BonePose& parent = bone.parent < 0 ? root : out[static_cast<size_t>(bone.parent)];
    out[static_cast<size_t>(i)] = compose(parent, sampleBone(s, track, i, frame));
  }
}

// --- drawing ---

void drawAnimation(Renderer& renderer, const ImageStore& images, const ImageDraw& look, int track) {
  const ImageDesc* desc = images.get(look.image);
  if (!desc || !desc->skeleton) return;
  const Skeleton& s = *desc->skeleton;
  // The canvas's top-left corner, placed so its origin lands on (x, y).
  BonePose entity;
  entity.x = look.x;
  entity.y = look.y;
  entity.rotation = look.angle;
  entity.scale_x = look.xscale;
  entity.scale_y = look.yscale;
  // With origin (50, 100), scale 2 and no turn, an entity at (300, 300) puts the corner at (200,
  // 100).
  BonePose corner;
  corner.x = -desc->origin_x;
  corner.y = -desc->origin_y;
  const BonePose root = compose(entity, corner);
  const auto frame = static_cast<float>(look.frame);
  // The scratch poses belong to the skeleton and are overwritten by the next draw of the same
  // animation, so they hold good just for the loop below.
  poseSkeleton(s, track, frame, root, s.scratch);
  for (size_t i = 0; i < s.slots.size(); ++i) {
    const SkeletonSlot& slot = s.slots[i];
    const float alpha = look.alpha * sampleOpacity(s, track, static_cast<int>(i), frame);
    // Written as a negation so that a NaN opacity is skipped as well.
    if (!(alpha > 0) || !images.exists(slot.image)) continue;
    const BonePose& bone = s.scratch[static_cast<size_t>(slot.bone)];
    ImageDraw d;
    d.image = slot.image;
    d.x = bone.x;
    d.y = bone.y;
    d.xscale = bone.scale_x;
    d.yscale = bone.scale_y;
    d.angle = bone.rotation;
    d.tint = look.tint;
    d.alpha = alpha;
    renderer.drawImage(d);
  }
}

}  // namespace tt
