// The game drawn only where its frames changed, into a kept picture or
// into a window that keeps its own, shows what drawing every frame whole
// shows: identical games, given the same fingers on the piano, must read
// back the same window pixel for pixel on every frame, and the one drawn
// in part must have drawn some frames only in part.
#include "game/base/navigation.h"
#include "game/music/piano_note.h"
#include "platform/gl/hidden_context.h"
#include "tests/render/gl_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// One finger, then five at once, a slide across keys, lifts out of order.
constexpr Touch kTouches[] = {
    {0, 0, 0, true},   {10, 0, 0, false}, {20, 0, 0, true},  {20, 1, 2, true}, {20, 2, 4, true},
    {20, 3, 5, true},  {20, 4, 7, true},  {30, 0, 1, true},  {34, 0, 2, true}, {40, 2, 4, false},
    {44, 4, 7, false}, {50, 0, 0, false}, {50, 1, 0, false}, {50, 3, 0, false}};
constexpr int kFrames = 90;  // past the last notes' animations

// Each game on the piano, all reaching it on the same frame (the games are
// deterministic).
void toThePiano(std::initializer_list<GlGame*> games) {
  for (GlGame* g : games) {
    while (g->app->world.screen() != g->app->ids.rm_menu && g->frame < GlGame::kSettleLimit)
      g->step();
    game::room_goto_ext(*g->app, g->app->ids.firstRoom, 1, true);
    for (int i = 0; i < 120; ++i) g->step();
    ASSERT_EQ(g->app->world.screen(), g->app->ids.firstRoom);
  }
  for (GlGame* g : games) ASSERT_EQ(g->frame, (*games.begin())->frame);
}

// The touches of frame `f` given to each game.
void touch(int f, size_t& next, std::initializer_list<GlGame*> games) {
  for (; next < std::size(kTouches) && kTouches[next].frame == f; ++next)
    for (GlGame* g : games)
      finger(*g, kTouches[next].finger, kTouches[next].key, kTouches[next].down);
}

// The first byte where two pictures differ, as a message; empty when none.
std::string difference(const PixelBuffer& a, const PixelBuffer& b) {
  if (a.rgba.size() != b.rgba.size()) return "pictures of other sizes";
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i)
    if (a.rgba[i] != b.rgba[i] && differ++ == 0) first = i / 4;
  if (differ == 0) return {};
  return std::to_string(differ) + " bytes differ, the first at (" +
         std::to_string(first % static_cast<size_t>(a.width)) + ", " +
         std::to_string(first / static_cast<size_t>(a.width)) + ")";
}

TEST(DamagedFramesTest, APianoPlayedThroughTheKeptPictureLooksAsDrawnWhole) {
  if (!gl::HiddenContext::get()) GTEST_SKIP() << "no display for a GL ES 2 context";
  gl::GlOptions kept;
  kept.keep_picture = true;
  GlGame a("tt-damaged", kept), b("tt-damaged");
  toThePiano({&a, &b});
  int partial = 0;
  size_t next = 0;
  for (int f = 0; f < kFrames; ++f) {
    touch(f, next, {&a, &b});
    a.step();
    const double share = a.gl().drawnShare();
    partial += share > 0 && share < 1;
    const PixelBuffer kept_px = window(a);
    b.step();
    ASSERT_EQ(difference(kept_px, window(b)), "") << "frame " << f << ", drawn share " << share;
  }
  EXPECT_GT(partial, kFrames / 4);
}

// A window that keeps its picture between presents (the test context is
// never swapped) takes only the changed boxes, drawn straight into it. The
// games share the context's window, so the whole one plays first and a
// hash of each of its pictures is kept for the comparison.
TEST(DamagedFramesTest, APianoPlayedIntoAWindowThatKeepsItsPictureLooksAsDrawnWhole) {
  if (!gl::HiddenContext::get()) GTEST_SKIP() << "no display for a GL ES 2 context";
  gl::GlOptions kept;
  kept.keep_picture = true;
  GlGame in_place("tt-in-place", kept), whole("tt-in-place");
  in_place.gl().setWindowKeepsPicture(true);
  toThePiano({&in_place, &whole});
  const auto hash = [](const PixelBuffer& px) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(px.rgba.data()), px.rgba.size()));
  };
  std::vector<size_t> pictures(kFrames);
  size_t next = 0;
  for (int f = 0; f < kFrames; ++f) {
    touch(f, next, {&whole});
    whole.step();
    pictures[static_cast<size_t>(f)] = hash(window(whole));
  }
  int partial = 0, presented_in_part = 0;
  next = 0;
  for (int f = 0; f < kFrames; ++f) {
    touch(f, next, {&in_place});
    in_place.step();
    const double share = in_place.gl().drawnShare();
    partial += share > 0 && share < 1;
    const PixelBuffer px = window(in_place);
    const auto boxes = in_place.gl().presentBoxes();
    presented_in_part += !boxes.empty() && boxes[0].area() < int64_t{px.width} * px.height;
    ASSERT_EQ(hash(px), pictures[static_cast<size_t>(f)])
        << "frame " << f << " differs from the whole one's, drawn share " << share;
  }
  EXPECT_GT(partial, kFrames / 4);
  EXPECT_GT(presented_in_part, kFrames / 4) << "the changed boxes are what is presented";
}

}  // namespace
}  // namespace tt::testing
