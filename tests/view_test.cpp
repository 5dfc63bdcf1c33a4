/*
 * Checks how a window's size becomes the visible view, and how objects are placed against that
 * view's edges. Each case builds its own headless session in a Fixture at a given window size,
 * then either calls the view functions directly or boots to the menu and moves to a screen.
 * Results are read from the game globals and the world's view, which must agree, and from a probe
 * object or the screen's own entities. The layout area is 1024 x 575, centred on (512, 287.5), and
 * the expected positions follow from how far the view reaches past it.
 */
#include "game/base/view.h"
#include "app/headless_session.h"
#include "game/base/app.h"
#include "game/top/start.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tt::game {
namespace {

// Expected values are written with two decimals, so the tolerance must exceed their rounding: 575
// * 2400 / 1080 is 1277.777..., about 0.002 from the 1277.78 in the tables.
constexpr double kTol = 0.01;

// Anchors itself to the right edge when asked; records the view width its
// screen-start handler sees.
class ViewProbe : public Obj {
 public:
  void onLateFrame() override {
    if (anchored) anchor_right_edge(*this);
  }
  void onScreenStart() override { seen_width = g().game_width; }
  // Off by default, so probes in the alignment tests stay where align_ui leaves them.
  bool anchored = false;
  double seen_width = 0;
};

// A session that is constructed but not booted; tests that need a running screen boot it
// themselves. Each fixture has its own session and data directory, so two can be alive in one
// test.
struct Fixture {
  explicit Fixture(int w, int h) {
    platform::RunConfig c;
    c.system = SystemKind::kWindows;
    c.window_w = w;
    c.window_h = h;
    c.data_dir = dir.path();
    c.assets_copied_frame = c.connection_ready_frame = c.remote_config_frame = -1;
    session = std::make_unique<app::Session>(c);
    // Persistent, because a probe made on the menu must survive the move to the next screen to see
    // that screen start.
    probe_type = app().world.types().add<ViewProbe, void>("view_probe", {.persistent = true});
    test_screen = testing::addTestScreen(app().world, testing::Delivery::kDirectToo);
  }
  App& app() { return session->app(); }
  ViewProbe& probe(float x, float y) {
    return *static_cast<ViewProbe*>(app().world.create(probe_type, x, y, 0));
  }

  // Declared before the session, so it is destroyed after it and the data directory outlasts its
  // user.
  testing::TempDir dir{"tt-view"};
  std::unique_ptr<app::Session> session;
  TypeId probe_type = kNone;
  ScreenId test_screen = kNone;
};

// Expected results for one window: game and view values in layout units, display and port values
// in window pixels.
struct ViewCase {
  int win_w, win_h;
  bool fits;  // false: the window has no area and nothing may change
  double game_w, game_h, view_x, view_y, display_w, display_h, port_x, port_y;
};

TEST(ViewTest, FitsTheReferenceAreaToTheWindow) {
  // For 2400 x 1080 the height stays 575 and the width becomes 1277.78; centring on 512 puts the
  // left edge at 512 - 638.89 = -126.89. When the shape is clamped, the display shrinks instead:
  // 3000 x 1000 shows 2504.35 pixels and leaves (3000 - 2504.35) / 2 = 247.83 on each side.
  const ViewCase cases[] = {
      {1024, 575, true, 1024, 575, 0, 0, 1024, 575, 0, 0},
      {2400, 1080, true, 1277.78, 575, -126.89, 0, 2400, 1080, 0, 0},
      // Wider than 1440 : 575: clamped, bars left and right.
      {3000, 1000, true, 1440, 575, -208, 0, 2504.35, 1000, 247.83, 0},
      {1024, 768, true, 1024, 768, 0, -96.5, 1024, 768, 0, 0},
      // Squarer than 1024 : 800: clamped, bars above and below.
      {1000, 1000, true, 1024, 800, 0, -112.5, 1000, 781.25, 0, 109.38},
      {1080, 2400, true, 1277.78, 575, -126.89, 0, 2400, 1080, 0, 0},
      {0, 0, false, 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 800, false, 0, 0, 0, 0, 0, 0, 0, 0},
      {-5, 100, false, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.win_w) + "x" + std::to_string(c.win_h));
    Fixture f(c.win_w, c.win_h);
    Globals& g = f.app().g;
    // 7 is a marker that no fitted case expects, so both a missed write and an unwanted one show
    // up.
    g.game_width = g.game_height = g.view_x = g.view_y = g.display_w = g.display_h = 7;
    f.app().world.view = ViewPort{7, 7, 7, 7, 7, 7, 7, 7};
    setup_view(f.app());

    // A window without area must leave every marker in place, so its expected row is all sevens.
    const ViewCase& e = c.fits ? c : ViewCase{0, 0, false, 7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_NEAR(g.game_width, e.game_w, kTol);
    EXPECT_NEAR(g.game_height, e.game_h, kTol);
    EXPECT_NEAR(g.view_x, e.view_x, kTol);
    EXPECT_NEAR(g.view_y, e.view_y, kTol);
    EXPECT_NEAR(g.display_w, e.display_w, kTol);
    EXPECT_NEAR(g.display_h, e.display_h, kTol);
    const ViewPort& v = f.app().world.view;
    EXPECT_NEAR(v.x, e.view_x, kTol);
    EXPECT_NEAR(v.y, e.view_y, kTol);
    EXPECT_NEAR(v.w, e.game_w, kTol);
    EXPECT_NEAR(v.h, e.game_h, kTol);
    EXPECT_NEAR(v.port_w, e.display_w, kTol);
    EXPECT_NEAR(v.port_h, e.display_h, kTol);
    EXPECT_NEAR(v.port_x, e.port_x, kTol);
    EXPECT_NEAR(v.port_y, e.port_y, kTol);
    // The relations below hold only for a fitted view; the markers would give a centre of 7 + 3.5
    // = 10.5.
    if (!c.fits) continue;
    // Same shape on both sides, the reference area centred inside.
    EXPECT_NEAR(g.game_width / g.game_height, g.display_w / g.display_h, 1e-9);
    EXPECT_NEAR(g.view_x + g.game_width / 2, 512, 1e-9);
    EXPECT_NEAR(g.view_y + g.game_height / 2, 287.5, 1e-9);
    // The view grows past the layout on one axis at most, so the other offset stays exactly 0.
    EXPECT_TRUE(g.view_x == 0 || g.view_y == 0);
  }
}

TEST(ViewTest, FreeingScreenAndPianoScreenFitTheViewBeforeScreenStart) {
  for (const char* screen : {"rm_free_res", "firstRoom"}) {
    SCOPED_TRACE(screen);
    Fixture f(2400, 1080);
    ASSERT_TRUE(testing::bootToMenu(*f.session));
    ViewProbe& p = f.probe(0, 0);
    f.app().world.view = ViewPort{};  // 1024 x 575: not the view fitted to this window
    // Makes sure the reset view differs from the expected 1277.78; otherwise the checks after the
    // move could pass without a new fit.
    ASSERT_NEAR(f.app().world.view.w, 1024, kTol);

    ASSERT_TRUE(testing::moveTo(*f.session, f.app().world.screens().find(screen)));
    // seen_width starts at 0, so this also proves that the screen-start handler ran.
    EXPECT_NEAR(p.seen_width, 1277.78, kTol);
    EXPECT_NEAR(f.app().world.view.w, 1277.78, kTol);
    EXPECT_NEAR(f.app().world.view.port_w, 2400, kTol);
  }
}

struct AlignCase {
  int win_w, win_h;
  float x, y;
  int type;
  float want_x, want_y;
};

TEST(ViewTest, AlignUiMovesTowardTheNearerEdges) {
  // The shift is the view's overhang on one side: at 2400 x 1080 that is (1277.78 - 1024) / 2 =
  // 126.89, so 900 goes to 1026.89 and 100 to -26.89. At 1024 x 768 the overhang is 96.5, up or
  // down.
  const AlignCase cases[] = {
      {2400, 1080, 900, 500, 0, 1026.89f, 500},  // right
      {2400, 1080, 100, 100, 0, -26.89f, 100},   // left
      {2400, 1080, 512, 300, 0, 385.11f, 300},   // the centre counts as left
      {2400, 1080, 513, 300, 0, 639.89f, 300},
      {1024, 768, 900, 500, 0, 900, 596.5f},  // down
      {1024, 768, 100, 100, 0, 100, 3.5f},    // up
      {1024, 768, 100, 287.5f, 0, 100, 191},  // the centre counts as up
      {1024, 575, 900, 500, 0, 900, 500},
      {2400, 1080, 900, 500, 1, 900, 500},  // unknown type
      {2400, 1080, 900, 500, -1, 900, 500},
  };
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.win_w) + "x" + std::to_string(c.win_h) + " at " +
                 std::to_string(c.x) + "," + std::to_string(c.y) + " type " +
                 std::to_string(c.type));
    Fixture f(c.win_w, c.win_h);
    f.session->boot();
    setup_view(f.app());
    ViewProbe& p = f.probe(c.x, c.y);
    align_ui(p, c.type);
    EXPECT_NEAR(p.x, c.want_x, kTol);
    EXPECT_NEAR(p.y, c.want_y, kTol);
  }
}

TEST(ViewTest, AlignUiLeavesEntitiesOfAPersistentScreenAlone) {
  Fixture f(2400, 1080);
  f.session->boot();
  setup_view(f.app());
  // Same window and position as the first alignment case, which moves to 1026.89; only this flag
  // differs, so the exact 900 shows that it stops the move.
  f.app().world.screens().getMutable(f.app().screen()).persistent = true;
  ViewProbe& p = f.probe(900, 500);
  align_ui(p, 0);
  EXPECT_EQ(p.x, 900);
  EXPECT_EQ(p.y, 500);
}

struct ResizeCase {
  int from_w, from_h, to_w, to_h;
  const char* screen;
};

// A window resized during a screen (a turned phone, a resized page): one
// frame later the view and every entity are as on the same screen started
// at the new size, so touches land on what is drawn.
TEST(ViewTest, AWindowResizedDuringAScreenIsFittedAgainWithinAFrame) {
  const ResizeCase cases[] = {
      {2400, 1080, 1024, 768, "firstRoom"},  // the view's corner moves on both axes
      {1024, 768, 2400, 1080, "firstRoom"},
      {1024, 575, 3000, 1000, "rm_menu"},  // clamped: bars at the new size
      {2400, 1080, 1024, 768, "rm_parental"},
      {1024, 768, 2400, 1080, "rm_langSel"},
      {2400, 1080, 1024, 768, "thirdRoom"},
      {2400, 1080, 1080, 2400, "firstRoom"},  // turned here: the same view
  };
  constexpr int kFramesOnScreen = 5;
  for (const ResizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.from_w) + "x" + std::to_string(c.from_h) + " -> " +
                 std::to_string(c.to_w) + "x" + std::to_string(c.to_h) + " on " + c.screen);
    Fixture resized(c.from_w, c.from_h);
    Fixture fresh(c.to_w, c.to_h);
    for (Fixture* f : {&resized, &fresh}) {
      ASSERT_TRUE(testing::bootToMenu(*f->session));
      ASSERT_TRUE(testing::moveTo(*f->session, f->app().world.screens().find(c.screen)));
      // Both sessions run the same number of frames, so anything that changes with time is at the
      // same point when they are compared.
      for (int i = 0; i < kFramesOnScreen; ++i) f->session->step();
    }
    resized.session->platform().resizeWindow(c.to_w, c.to_h);
    resized.session->step();
    fresh.session->step();

    const Globals &a = resized.app().g, &b = fresh.app().g;
    EXPECT_NEAR(a.game_width, b.game_width, kTol);
    EXPECT_NEAR(a.game_height, b.game_height, kTol);
    EXPECT_NEAR(a.view_x, b.view_x, kTol);
    EXPECT_NEAR(a.view_y, b.view_y, kTol);
    EXPECT_NEAR(a.display_w, b.display_w, kTol);
    EXPECT_NEAR(a.display_h, b.display_h, kTol);
    EXPECT_NEAR(resized.app().world.view.port_x, fresh.app().world.view.port_x, kTol);
    EXPECT_NEAR(resized.app().world.view.port_y, fresh.app().world.view.port_y, kTol);
    // Entities are paired by iteration order. The pointers stay usable because the fresh session
    // is not stepped again.
    std::vector<const Entity*> want;
    fresh.app().world.forEachLive([&](const Entity& e) { want.push_back(&e); });
    size_t i = 0;
    resized.app().world.forEachLive([&](const Entity& e) {
      // Guards the index when the resized world has more entities; the count check after the loop
      // catches fewer. A failed assertion leaves only this lambda call, not the test.
      ASSERT_LT(i, want.size());
      const Entity& w = *want[i++];
      SCOPED_TRACE(std::string(resized.app().world.types().info(e.type()).name));
      EXPECT_NEAR(e.x, w.x, kTol);
      EXPECT_NEAR(e.y, w.y, kTol);
    });
    EXPECT_EQ(i, want.size());
  }
}

struct EdgeCase {
  int win_w, win_h;
  float layout_w;  // width of the screen's layout
  float start_x;
  float want_x;
};

TEST(ViewTest, RightEdgeRuleKeepsTheDistanceToTheRightEdgeEveryFrame) {
  // The wanted x is the view's right edge minus the distance to the layout's right edge. At 2400 x
  // 1080 the edge is -126.89 + 1277.78 = 1150.89: a start of 900 is 124 from a 1024 layout's edge,
  // giving 1026.89, but 300 from a 1200 layout's, giving 850.89.
  const EdgeCase cases[] = {
      {2400, 1080, 1024, 900, 1026.89f}, {2400, 1080, 1024, 100, 226.89f},
      {3000, 1000, 1024, 900, 1108},     {1024, 768, 1024, 900, 900},
      {1024, 575, 1024, 900, 900},       {2400, 1080, 1200, 900, 850.89f},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.win_w) + "x" + std::to_string(c.win_h) + " layout " +
                 std::to_string(c.layout_w) + " from " + std::to_string(c.start_x));
    Fixture f(c.win_w, c.win_h);
    ASSERT_TRUE(testing::bootToMenu(*f.session));
    ASSERT_TRUE(testing::moveTo(*f.session, f.test_screen));
    setup_view(f.app());
    // Set after the move, on the current screen, so the rule is measured against this case's
    // layout width.
    f.app().world.screens().getMutable(f.app().screen()).width = c.layout_w;
    EXPECT_NEAR(right_edge_x(f.app(), c.start_x), c.want_x, kTol);

    ViewProbe& p = f.probe(c.start_x, 321);
    // Set before the step, since the probe anchors itself in that frame's late handler.
    p.anchored = true;
    f.session->step();
    EXPECT_NEAR(p.x, c.want_x, kTol);
    EXPECT_EQ(p.y, 321);
    // Moved away, it is put back from its creation x, not from where it is.
    p.x = 0;
    f.session->step();
    EXPECT_NEAR(p.x, c.want_x, kTol);
  }
}

}  // namespace
}  // namespace tt::game
