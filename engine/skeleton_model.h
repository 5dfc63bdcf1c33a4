// The parsed form of a skeletal animation and how it is posed: shared by
// the loader, the drawing of an animation image and the tests.
//
// Units: canvas pixels (y grows downwards), degrees counter-clockwise on
// screen (the renderer's convention), frames at 30 per second.
//
// Composition of a child with its parent (ImageDraw has no shear, so a
// pose is position, rotation and a scale along the bone's own axes):
// - position: exact; the child's local position goes through the parent's
//   scale, then its rotation.
// - rotation: the parent's plus the child's; a mirrored parent (scale x
//   times scale y below 0) turns its children the other way, which keeps
//   mirrored groups exact.
// - scale: the parent's times the child's, axis by axis. Exact while the
//   child is not rotated against a parent with unequal axes; otherwise the
//   child is stretched along its own axes where a full transform would
//   shear it.
// The drawing entity is the parent of the root bones, the canvas's
// top-left corner placed so that the canvas origin lands on the entity.
#pragma once

#include "engine/ids.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tt {

class ImageStore;

// Shapes the way from a key to the next one.
enum class Ease : uint8_t {
  kLinear,
  kIn,     // starts slowly (quadratic)
  kOut,    // ends slowly (quadratic)
  kInOut,  // both (smoothstep)
  kStep,   // holds the key's value until the next key
};

struct BonePose {
  float x = 0, y = 0;
  float rotation = 0;  // degrees
  float scale_x = 1, scale_y = 1;
};

// One key: a value (`a`) or a pair (`a`, `b`: x and y) at a frame.
struct SkeletonKey {
  int frame = 0;
  float a = 0, b = 0;
  Ease ease = Ease::kLinear;
};
// Keys in strictly increasing frames; empty when the track does not key the
// value (the setup pose holds). Before the first key the first holds, after
// the last the last.
using SkeletonChannel = std::vector<SkeletonKey>;

struct SkeletonBone {
  std::string name;
  int parent = -1;  // index into Skeleton::bones; -1 for a root
  BonePose setup;
};

struct SkeletonSlot {
  std::string name;
  int bone = 0;
  ImageId image = kNoImage;  // its origin is the pivot that sits on the bone
  float opacity = 1;         // setup opacity, 0..1
};

struct BoneTimeline {
  SkeletonChannel position, rotation, scale;
};

struct SkeletonTrack {
  std::string name;
  int frames = 1;
  std::vector<BoneTimeline> bones;     // one per bone
  std::vector<SkeletonChannel> slots;  // opacity, one per slot
};

struct Skeleton {
  std::vector<SkeletonBone> bones;  // file order
  std::vector<int> order;           // bone indices, every parent before its children
  std::vector<SkeletonSlot> slots;  // drawing order
  std::vector<SkeletonTrack> tracks;
  std::vector<ImageId> parts;  // distinct slot images, freed with the animation
  // The pose being drawn, one per bone; sized at load so drawing does not
  // allocate. Only the game thread draws.
  mutable std::vector<BonePose> scratch;
};

// The animation behind `image`; nullptr for plain or freed images.
const Skeleton* skeletonOf(const ImageStore& images, ImageId image);

// Easing of the fraction t (0..1) of the way between two keys.
float ease(Ease kind, float t);
// The value(s) of `channel` at `frame`; false when it has no keys.
bool sampleChannel(const SkeletonChannel& channel, float frame, float& a, float& b);
// `parent` then `local` (see the composition rules above).
BonePose compose(const BonePose& parent, const BonePose& local);

// Local pose of one bone and opacity of one slot at `frame` of `track`;
// an unknown track (e.g. -1) gives the setup pose.
BonePose sampleBone(const Skeleton& skeleton, int track, int bone, float frame);
float sampleOpacity(const Skeleton& skeleton, int track, int slot, float frame);
// Every bone's pose at `frame` of `track` under `root` (identity: canvas
// pixels) into `out`, which holds one pose per bone.
void poseSkeleton(const Skeleton& skeleton, int track, float frame, const BonePose& root,
                  std::span<BonePose> out);

}  // namespace tt
