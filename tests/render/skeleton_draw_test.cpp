// An animation's slots land where its bones put them on a real GL
// renderer: the rotation turns the way the renderer turns images, and a
// mirrored bone flips its child.
#include "engine/skeleton.h"
#include "engine/skeleton_model.h"
#include "tests/render/render_fixture.h"

#include <memory>

namespace tt::testing {
namespace {

using SkeletonDrawTest = RenderTest;

TEST_F(SkeletonDrawTest, BonesTurnAndMirrorTheirSlotsOnScreen) {
  // 8 x 2, red on the left half, green on the right; pivot at its left end.
  ImageDesc bar_desc = patternImage(8, 2, [](int x, int) { return x < 4 ? kRed : kGreen; });
  bar_desc.origin_y = 1;
  const ImageId bar = add(std::move(bar_desc));

  auto s = std::make_shared<Skeleton>();
  // The arm stands at canvas (4, 28), turned to point up; the tip sits 16
  // further along it, mirrored, so its bar points back down.
  s->bones = {{"arm", -1, {4, 28, 90, 1, 1}}, {"tip", 0, {16, 0, 0, -1, 1}}};
  s->order = {0, 1};
  s->slots = {{"arm", 0, bar, 1}, {"tip", 1, bar, 1}};
  s->parts = {bar};
  s->scratch.resize(2);
  ImageDesc anim;
  anim.width = 32;
  anim.height = 32;
  anim.origin_x = anim.origin_y = 4;
  anim.skeleton = s;
  const ImageId id = add(std::move(anim));

  // The canvas origin at (20, 4): its corner at (16, 0), the arm at (20, 28).
  const PixelBuffer px =
      frame([&](Renderer& r) { drawAnimation(r, store, {.image = id, .x = 20, .y = 4}, -1); });
  const Probe probes[] = {
      {19, 27, kRed},   {20, 24, kRed},   {19, 23, kGreen}, {20, 20, kGreen},  // the arm
      {21, 22, kBlack}, {18, 22, kBlack},                                      // two wide
      {19, 12, kRed},   {20, 15, kRed},   {19, 16, kGreen}, {20, 19, kGreen},  // the tip
      {19, 11, kBlack}, {19, 28, kBlack},
  };
  expectProbes(px, probes);
}

}  // namespace
}  // namespace tt::testing
