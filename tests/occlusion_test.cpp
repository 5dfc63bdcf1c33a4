// Nothing the layout puts on a screen is hidden behind something solid
// drawn nearer: every screen is entered as the game builds it (its placed
// entities, those its creation step makes, and the persistent controllers
// such as the background), and every visible entity with an image is
// checked against the opaque entities of lower depth.
#include "game/app/app.h"
#include "game/app/bg.h"
#include "platform/headless/session.h"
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
  return std::all_of(d.mask.begin(), d.mask.end(), [](uint8_t m) { return m != 0; });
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

TEST(OcclusionTest, NoEntityWithAnImageIsHiddenBehindANearerOpaqueOne) {
  const struct { int w, h; } shapes[] = {{1024, 575}, {2400, 1080}, {1024, 768}};
  for (const auto& shape : shapes) {
    testing::TempDir dir("tt-occlusion");
    headless::HeadlessConfig c;
    c.system = SystemKind::kWindows;
    c.window_w = shape.w;
    c.window_h = shape.h;
    c.data_dir = dir.path();
    headless::Session session(c);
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

}  // namespace
}  // namespace tt
