// The built end-of-play animation: it loads, is long enough, covers the
// whole screen at the frame the game holds while an advert may show, and
// leaves the screen clear again at its end.
#include "engine/skeleton.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tt {
namespace {

constexpr char kPath[] = "UI/win_end/zastavka.json";
constexpr int kHeldFrame = 38;

struct Shown : Entity {};

struct EndAnimation {
  testing::TempDir data{"tt-end-animation"};
  headless::HeadlessPlatform platform{config()};
  World world{platform};
  Entity* entity = nullptr;

  platform::RunConfig config() const {
    platform::RunConfig c;
    c.data_dir = data.path();
    c.assets_dir = TINYTUNES_ASSETS_DIR;
    c.assets_copied_frame = c.connection_ready_frame = c.remote_config_frame = -1;
    return c;
  }
  headless::RecordingRenderer& renderer() {
    return static_cast<headless::RecordingRenderer&>(platform.renderer());
  }
  // As the end-of-play entity shows it: at the screen's centre, origin in
  // the middle of the canvas, not advancing by itself.
  bool place() {
    const TypeId type = world.types().add<Shown>("shown");
    ScreenDef screen;
    screen.name = "rm_test";
    world.start(world.screens().add(screen));
    entity = world.create(type, 512, 287.5f, -99999);
    entity->image = loadAnimation(platform, world.images(), kPath);
    ImageDesc* d = world.images().getMutable(entity->image);
    if (!d) return false;
    d->origin_x = static_cast<float>(d->width) / 2;
    d->origin_y = static_cast<float>(d->height) / 2;
    entity->anim_speed = 0;
    renderer().setKeepDraws(true);
    return true;
  }
  std::vector<ImageDraw> drawFrame(int frame) {
    entity->frame = static_cast<float>(frame);
    world.step();
    return renderer().imageDraws();
  }
  // Alpha (0..255, times the draw's opacity) of the drawn image at the
  // layout point (px, py); 0 where it does not reach.
  float alphaAt(const ImageDraw& d, float px, float py) const {
    const ImageDesc* img = world.images().get(d.image);
    if (!img || img->rgba.empty() || d.xscale == 0 || d.yscale == 0) return 0;
    const float rad = d.angle * std::numbers::pi_v<float> / 180;
    const float c = std::cos(rad), s = std::sin(rad);
    const float dx = px - d.x, dy = py - d.y;
    const auto ix = static_cast<int>(std::floor((dx * c - dy * s) / d.xscale + img->origin_x));
    const auto iy = static_cast<int>(std::floor((dx * s + dy * c) / d.yscale + img->origin_y));
    if (ix < 0 || iy < 0 || ix >= img->width || iy >= img->height) return 0;
    const size_t i =
        (static_cast<size_t>(iy) * static_cast<size_t>(img->width) + static_cast<size_t>(ix)) * 4 +
        3;
    return img->rgba[i] * d.alpha;
  }
};

// Points of a layout rectangle, every `step` units, edges included.
template <class F>
void forGrid(float left, float top, float right, float bottom, float step, F&& fn) {
  for (float y = top; y <= bottom; y += step)
    for (float x = left; x <= right; x += step) fn(x, y);
}

TEST(EndAnimationTest, LoadsWithOneTrackLongEnoughToHoldFrame38) {
  EndAnimation a;
  ASSERT_TRUE(a.place()) << kPath << " does not load";
  EXPECT_EQ(a.entity->trackName(), "end");
  EXPECT_GT(a.entity->frameCount(), kHeldFrame);
  EXPECT_LE(a.entity->frameCount(), 90) << "about two seconds";
}

TEST(EndAnimationTest, CoversTheScreenAtTheHeldFrameAndClearsItByTheEnd) {
  EndAnimation a;
  ASSERT_TRUE(a.place());
  // The reference screen and the widest layout the backgrounds fill,
  // both around the screen's centre.
  const struct {
    const char* what;
    float left, top, right, bottom;
  } areas[] = {{"1024 x 575", 0, 0, 1023, 574}, {"1440 x 800", -208, -112.5f, 1231, 687}};
  for (const auto& area : areas) {
    SCOPED_TRACE(area.what);
    const std::vector<ImageDraw> held = a.drawFrame(kHeldFrame);
    ASSERT_FALSE(held.empty());
    int open = 0;
    forGrid(area.left, area.top, area.right, area.bottom, 6, [&](float x, float y) {
      for (const ImageDraw& d : held)
        if (a.alphaAt(d, x, y) >= 250) return;
      if (++open <= 5) ADD_FAILURE() << "frame 38 shows the screen at " << x << "," << y;
    });
    EXPECT_EQ(open, 0);

    const std::vector<ImageDraw> last = a.drawFrame(a.entity->frameCount() - 1);
    int hidden = 0;
    forGrid(area.left, area.top, area.right, area.bottom, 6, [&](float x, float y) {
      for (const ImageDraw& d : last) {
        if (a.alphaAt(d, x, y) > 0) {
          if (++hidden <= 5) ADD_FAILURE() << "the last frame hides " << x << "," << y;
          return;
        }
      }
    });
    EXPECT_EQ(hidden, 0);
  }
}

}  // namespace
}  // namespace tt
