// The game drawn only where its frames changed, into a kept picture, shows
// what drawing every frame whole shows: two identical games side by side,
// one of each, given the same fingers on the piano, must read back the
// same window pixel for pixel on every frame, and the kept one must have
// drawn some frames only in part.
#include "game/app/navigation.h"
#include "game/music/piano_note.h"
#include "platform/gl/hidden_context.h"
#include "tests/render/gl_game.h"

#include <gtest/gtest.h>

#include <memory>

namespace tt::testing {
namespace {

// Finger `f` down on (or slid onto) the piano key `key`, or lifted.
void finger(GlGame& g, int f, int key, bool down) {
  const World& w = g.app->world;
  const Entity* e = w.first(w.types().find(game::kPianoKeys[static_cast<size_t>(key)].button));
  if (!down || !e) return g.inner->release(f);
  const ViewPort& v = w.view;
  g.inner->touch(f, v.port_x + (e->x - v.x) * v.port_w / v.w,
                 v.port_y + (e->y - v.y) * v.port_h / v.h, true);
}

PixelBuffer window(GlGame& g) {
  PixelBuffer px;
  EXPECT_TRUE(g.gl().readPixels(DrawTarget::kWindow, px));
  return px;
}

struct Touch {
  int frame;  // after reaching the piano
  int finger, key;
  bool down;
};

TEST(DamagedFramesTest, APianoPlayedThroughTheKeptPictureLooksAsDrawnWhole) {
  if (!gl::HiddenContext::get()) GTEST_SKIP() << "no display for a GL ES 2 context";
  gl::GlOptions kept;
  kept.keep_picture = true;
  GlGame a("tt-damaged", kept), b("tt-damaged");
  const ScreenId piano = a.app->ids.firstRoom;
  // Both reach the piano on the same frame: the games are deterministic.
  for (GlGame* g : {&a, &b}) {
    while (g->app->world.screen() != g->app->ids.rm_menu && g->frame < GlGame::kSettleLimit)
      g->step();
    game::room_goto_ext(*g->app, piano, 1, true);
    for (int i = 0; i < 120; ++i) g->step();
    ASSERT_EQ(g->app->world.screen(), piano);
  }
  ASSERT_EQ(a.frame, b.frame);
  // One finger, then five at once, a slide across keys, lifts out of order.
  const Touch touches[] = {
      {0, 0, 0, true},   {10, 0, 0, false}, {20, 0, 0, true},  {20, 1, 2, true}, {20, 2, 4, true},
      {20, 3, 5, true},  {20, 4, 7, true},  {30, 0, 1, true},  {34, 0, 2, true}, {40, 2, 4, false},
      {44, 4, 7, false}, {50, 0, 0, false}, {50, 1, 0, false}, {50, 3, 0, false}};
  constexpr int kFrames = 90;  // past the last notes' animations
  int partial = 0;
  size_t next = 0;
  for (int f = 0; f < kFrames; ++f) {
    for (; next < std::size(touches) && touches[next].frame == f; ++next)
      for (GlGame* g : {&a, &b})
        finger(*g, touches[next].finger, touches[next].key, touches[next].down);
    a.step();
    const double share = a.gl().drawnShare();
    partial += share > 0 && share < 1;
    const PixelBuffer kept_px = window(a);
    b.step();
    const PixelBuffer whole_px = window(b);
    ASSERT_EQ(kept_px.rgba.size(), whole_px.rgba.size());
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < kept_px.rgba.size(); ++i)
      if (kept_px.rgba[i] != whole_px.rgba[i] && differ++ == 0) first = i / 4;
    ASSERT_EQ(differ, 0u) << "frame " << f << ": first at (" << first % kept_px.width << ", "
                          << first / kept_px.width << "), drawn share " << share;
  }
  EXPECT_GT(partial, kFrames / 4);
}

}  // namespace
}  // namespace tt::testing
