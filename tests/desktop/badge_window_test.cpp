// The promotion badge in the real window, judged on its pixels at the three
// shapes we review: what it draws on the menu lies outside every button's
// box, and with the exit dialog or the parental gate open (through the
// badge's whole life) the picture is the one without a badge at all.
#include "game/base/app.h"
#include "game/menus/parental_gate.h"
#include "game/promo/ipromo.h"
#include "game/ui/dlg.h"
#include "game/ui/mt_obj.h"
#include "tests/desktop/desktop_fixture.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace tt::sdl {
namespace {

constexpr int kChannelStep = 24;    // a pixel counts as changed past this in a channel
constexpr int kArrivalFrames = 20;  // past the badge's arrival: at rest in its idle

struct Region {
  int left = 0, top = 0, right = 0, bottom = 0;  // window pixels, right and bottom excluded
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Pixels that differ between `a` and `b` (of one size), inside `where`
// when given.
int changed(const PixelBuffer& a, const PixelBuffer& b,
            const std::vector<Region>* where = nullptr) {
  int n = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (where) {
        bool inside = false;
        for (const Region& r : *where) inside = inside || r.contains(x, y);
        if (!inside) continue;
      }
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + x) * 4;
      for (size_t c = 0; c < 3; ++c) {
        if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > kChannelStep) {
          ++n;
          break;
        }
      }
    }
  }
  return n;
}

class BadgeWindowTest : public DesktopTest {
 protected:
  game::ipromo* badge() {
    World& w = session_->world();
    return static_cast<game::ipromo*>(w.first(w.types().idOf<game::ipromo>()));
  }
  bool reachBadge() {
    for (int i = 0; i < 900 && !badge(); ++i) frame();
    for (int i = 0; i < kArrivalFrames; ++i) frame();
    return badge() != nullptr;
  }
  Region regionOf(const Entity::Box& b) const {
    const SDL_FPoint tl = windowPoint(b.left, b.top);
    const SDL_FPoint br = windowPoint(b.right, b.bottom);
    return {static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x) + 1,
            static_cast<int>(br.y) + 1};
  }
};

TEST_F(BadgeWindowTest, NothingOfTheBadgeOverAButtonADialogOrTheGate) {
  options_.config.system = SystemKind::kWindows;  // the badge without a service
  const struct { int w, h; } shapes[] = {{1024, 575}, {2400, 1080}, {1024, 768}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    open(shape.w, shape.h);
    if (IsSkipped()) return;
    ASSERT_TRUE(reachBadge());
    game::App& app = session_->app();
    World& w = session_->world();
    game::dialog_ok(app);  // the third run's rating dialog, if this is it
    for (int i = 0; i < kArrivalFrames; ++i) frame();  // the badge waited under it

    // The badge's own pixels: the picture with it, less the one without.
    std::vector<Region> buttons;
    w.forEachOf<game::mtObj>([&](const game::mtObj& e) {
      if (&e != badge()) buttons.push_back(regionOf(e.bbox()));
    });
    const PixelBuffer with = frameWithScreenshot();
    badge()->visible = false;
    const PixelBuffer without = frameWithScreenshot();
    badge()->visible = true;
    ASSERT_GT(with.width, 0) << err_.str();
    EXPECT_GT(changed(with, without), 5000) << "the badge is on screen";
    EXPECT_EQ(changed(with, without, &buttons), 0) << "the badge draws over a button";

    // Over a dialog, and over the gate, for longer than the badge's life.
    const std::function<void()> openers[] = {
        [&] { game::open_dialog(app, "exit"); },
        [&] {
          Entity* parental = w.first(w.types().find("btnParental"));
          ASSERT_NE(parental, nullptr);
          game::open_parental_gate(app, *parental, game::kAfterParentalGate);
        },
    };
    for (const auto& open_it : openers) {
      open_it();
      for (int i = 0; i < 2 * game::kPromoDefaultLife; ++i) frame();
      ASSERT_NE(badge(), nullptr) << "the badge waits while covered";
      const PixelBuffer covered = frameWithScreenshot();
      const EntityId id = badge()->id();
      badge()->destroy();
      const PixelBuffer none = frameWithScreenshot();
      EXPECT_EQ(changed(covered, none), 0) << "something of the badge shows over it";
      game::dialog_ok(app);
      w.forEachOf<game::captcha>([](game::captcha& g) { g.runUser(game::kGateFail); });
      frame();
      ASSERT_FALSE(w.exists(id));
      ASSERT_TRUE(reachBadge()) << "a badge comes again after its pause";
    }
  }
}

}  // namespace
}  // namespace tt::sdl
