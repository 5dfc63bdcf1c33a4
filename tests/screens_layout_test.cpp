// What every screen's layout shows, entered as the game builds it (its
// placed entities, those its creation step makes, and the persistent
// controllers such as the background): nothing with an image is hidden
// behind something solid drawn nearer, and the background, as built, fills
// the view without being stretched out of its proportions.
#include "app/headless_session.h"
#include "game/base/app.h"
#include "game/top/bg.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tt {
namespace {

constexpr int kSettleFrames = 5;  // the screen's first frames: images chosen, anchors applied

// Every pixel of every frame is solid (an animation has no pixels to judge).
bool solidImage(const ImageDesc& d) {
  if (d.skeleton) return false;
  for (size_t i = 0; i < d.mask.size(); ++i)
    if (!d.mask.solid(i)) return false;
  return true;  // no mask: every pixel is
}

struct Drawn {
  std::string type;
  int depth = 0;
  Entity::Box box{};
};

bool overlap(const Entity::Box& a, const Entity::Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What the screen shows now: the visible entities with an image, and among
// them the opaque ones with the area they cover. The background covers the
// whole visible view whatever its own box (it is drawn over the view, not
// at its position).
void survey(game::App& app, std::vector<Drawn>& shown, std::vector<Drawn>& opaque) {
  World& w = app.world;
  const TypeId bg = w.types().idOf<game::bg>();
  const game::Globals& g = app.g;
  const Entity::Box view{static_cast<float>(g.view_x), static_cast<float>(g.view_y),
                         static_cast<float>(g.view_x + g.game_width),
                         static_cast<float>(g.view_y + g.game_height)};
  w.forEachLive([&](const Entity& e) {
    const ImageDesc* d = w.images().get(e.image);
    if (!d || !e.visible || e.alpha <= 0) return;
    const Drawn drawn{e.typeInfo().name, e.depth, e.is(bg) ? view : e.bbox()};
    shown.push_back(drawn);
    if (e.alpha >= 1 && solidImage(*d)) opaque.push_back(drawn);
  });
}

struct Shape {
  int w, h;
};
constexpr Shape kShapes[] = {{1024, 575}, {2400, 1080}, {1024, 768}, {3000, 1000}, {1000, 1000}};

platform::RunConfig configFor(const testing::TempDir& dir, Shape shape) {
  platform::RunConfig c;
  c.system = SystemKind::kWindows;
  c.window_w = shape.w;
  c.window_h = shape.h;
  c.data_dir = dir.path();
  return c;
}

TEST(ScreensLayoutTest, NoEntityWithAnImageIsHiddenBehindANearerOpaqueOne) {
  for (const Shape& shape : kShapes) {
    testing::TempDir dir("tt-occlusion");
    app::Session session(configFor(dir, shape));
    ASSERT_TRUE(testing::bootToMenu(session));
    game::App& app = session.app();
    int opaque_seen = 0;
    // Every screen but the start, which runs the start-up again when entered.
    for (ScreenId s = 0; app.world.screens().valid(s); ++s) {
      if (s == app.ids.rm_start) continue;
      const std::string name(app.world.screens().name(s));
      SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h) + " " + name);
      ASSERT_TRUE(testing::moveTo(session, s));
      for (int i = 0; i < kSettleFrames; ++i) session.step();
      std::vector<Drawn> shown, opaque;
      survey(app, shown, opaque);
      opaque_seen += static_cast<int>(opaque.size());
      for (const Drawn& e : shown) {
        for (const Drawn& o : opaque) {
          if (o.depth < e.depth && overlap(o.box, e.box))
            ADD_FAILURE() << e.type << " (depth " << e.depth << ") is behind the opaque " << o.type
                          << " (depth " << o.depth << ")";
        }
      }
    }
    EXPECT_GT(opaque_seen, 0) << "no opaque entity anywhere: the survey sees nothing";
  }
}

// The background's draw on each screen that has one, as the built art and
// bg's own drawing make it: one scale for both axes (a round shape stays
// round) and the whole visible view covered. The art's size decides
// between drawing it at its own size and stretching it over the view.
TEST(ScreensLayoutTest, BackgroundsFillTheViewInTheirOwnProportions) {
  for (const Shape& shape : kShapes) {
    testing::TempDir dir("tt-backgrounds");
    app::Session session(configFor(dir, shape));
    session.platform().recordingRenderer().setKeepDraws(true);
    ASSERT_TRUE(testing::bootToMenu(session));
    game::App& app = session.app();
    const game::Ids& ids = app.ids;
    for (const ScreenId s : {ids.rm_menu, ids.firstRoom, ids.secondRoom, ids.thirdRoom,
                             ids.rm_parental, ids.rm_langSel}) {
      SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h) + " " +
                   std::string(app.world.screens().name(s)));
      ASSERT_TRUE(testing::moveTo(session, s));
      session.step();
      const Entity* bg = app.world.first(app.world.types().idOf<game::bg>());
      ASSERT_NE(bg, nullptr);
      const ImageDesc* desc = app.world.images().get(bg->image);
      ASSERT_NE(desc, nullptr) << "no background";
      const auto& draws = session.platform().recordingRenderer().draws();
      const auto d = std::find_if(draws.begin(), draws.end(),
                                  [&](const auto& draw) { return draw.image == bg->image; });
      ASSERT_NE(d, draws.end()) << "the background is not drawn";
      const ImageDraw& look = d->look;
      EXPECT_NEAR(look.xscale / look.yscale, 1, 0.03) << "stretched";
      const float left = look.x - desc->origin_x * look.xscale;
      const float top = look.y - desc->origin_y * look.yscale;
      const game::Globals& g = app.g;
      constexpr double kSlack = 0.02;
      EXPECT_LE(left, g.view_x + kSlack);
      EXPECT_LE(top, g.view_y + kSlack);
      EXPECT_GE(left + desc->width * look.xscale, g.view_x + g.game_width - kSlack);
      EXPECT_GE(top + desc->height * look.yscale, g.view_y + g.game_height - kSlack);
    }
  }
}

}  // namespace
}  // namespace tt
