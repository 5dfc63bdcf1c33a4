// What a child sees, in the real window, judged on the window's own
// screenshots: the splash is white to every edge at any window shape, and
// on the music screens a finger on a key changes the picture of the key and
// of its figure above it (the piano's title, the cat on its board, the
// animal over its button), so an entity drawn behind the background, or not
// at all, fails here.
#include "game/base/app.h"
#include "game/base/helpers.h"
#include "game/lang/lang_control.h"
#include "game/music/animal_note.h"
#include "game/music/cat_note.h"
#include "game/music/piano_note.h"
#include "game/music/win_end.h"
#include "game/top/start.h"
#include "game/ui/text_table.h"
#include "tests/desktop/desktop_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tt::sdl {
namespace {

constexpr int kRestFrames = 30;  // past the room's first frames
// Frames after the touch whose pictures are compared: the key is down and
// the figure moving in both, on every screen.
constexpr int kLookAt[] = {3, 5};
constexpr int kKey = 3;           // any key; the fourth is away from both edges
constexpr int kChannelStep = 24;  // a pixel counts as changed past this in a channel
// Of a region's pixels, the share that must change in some frame after the
// touch; and at most what may change between two frames at rest.
constexpr double kMovedShare = 0.03, kRestShare = 0.002;

struct Region {
  int left = 0, top = 0, right = 0, bottom = 0;  // window pixels, right and bottom excluded
  int area() const { return std::max(0, right - left) * std::max(0, bottom - top); }
};

// The share of `r`'s pixels that differ between `a` and `b`.
double changedShare(const PixelBuffer& a, const PixelBuffer& b, Region r) {
  if (a.width != b.width || a.height != b.height || r.area() == 0) return 0;
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, a.width);
  r.bottom = std::min(r.bottom, a.height);
  int changed = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + x) * 4;
      for (size_t c = 0; c < 3; ++c) {
        if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > kChannelStep) {
          ++changed;
          break;
        }
      }
    }
  }
  return static_cast<double>(changed) / r.area();
}

// Pixels of `p` outside `inside` (window pixels) that are not white.
int nonWhiteOutside(const PixelBuffer& p, Region inside) {
  int found = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom) continue;
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(p.width) + x) * 4;
      found += p.rgba[i] < 250 || p.rgba[i + 1] < 250 || p.rgba[i + 2] < 250;
    }
  }
  return found;
}

// Through the drop-in and the settled logo, everything around the logo's
// own box is white, bars included: at the review shapes and beyond the
// widest and squarest views the game fits.
TEST_F(DesktopTest, TheSplashIsWhiteToEveryEdge) {
  options_.config.system = SystemKind::kAndroid;
  const struct {
    int w, h;
  } shapes[] = {{1024, 575}, {2400, 1080}, {1024, 768}, {3000, 1000}, {1000, 1000}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    open(shape.w, shape.h);
    if (IsSkipped()) return;
    // The splash's box at the reference area's centre, in window pixels.
    const SDL_FPoint tl =
        windowPoint(512 - game::kSplashWidth / 2.f, 287.5f - game::kSplashHeight / 2.f);
    const SDL_FPoint br =
        windowPoint(512 + game::kSplashWidth / 2.f, 287.5f + game::kSplashHeight / 2.f);
    const Region logo{static_cast<int>(tl.x) - 1, static_cast<int>(tl.y) - 1,
                      static_cast<int>(br.x) + 2, static_cast<int>(br.y) + 2};
    for (const int at : {2, 20, 40}) {
      while (session_->nextFrame() < static_cast<uint64_t>(at)) frame();
      const PixelBuffer shot = frameWithScreenshot();
      ASSERT_EQ(shot.width, shape.w) << err_.str();
      EXPECT_EQ(nonWhiteOutside(shot, logo), 0) << "frame " << at;
    }
  }
}

class MusicScreensWindowTest : public DesktopTest {
 protected:
  // `e`'s box in window pixels, grown by `margin` layout units on each side.
  Region regionOf(const Entity& e, float margin) const {
    const Entity::Box b = e.bbox();
    const SDL_FPoint tl = windowPoint(b.left - margin, b.top - margin);
    const SDL_FPoint br = windowPoint(b.right + margin, b.bottom + margin);
    return {static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x),
            static_cast<int>(br.y)};
  }
  const Entity* first(std::string_view type) {
    World& w = session_->world();
    return w.first(w.types().find(type));
  }
  // Straight to `screen` once the start-up has reached the menu.
  bool reach(ScreenId screen) {
    World& w = session_->world();
    const ScreenId menu = session_->app().ids.rm_menu;
    for (int i = 0; i < 600 && w.screen() != menu && w.screen() != screen; ++i) frame();
    w.gotoScreen(screen);
    for (int i = 0; i < 600 && w.screen() != screen; ++i) frame();
    for (int i = 0; i < kRestFrames; ++i) frame();
    return w.screen() == screen;
  }
};

TEST_F(MusicScreensWindowTest, ATouchedKeyAndItsFigureChangeOnScreen) {
  const struct {
    const char* shape;
    int w, h;
    int picture_scale;  // of the pictures the window loads
  } shapes[] = {{"phone", 1024, 575, 1}, {"tablet", 1024, 768, 1}, {"long phone", 2400, 1080, 2}};
  for (const auto& shape : shapes) {
    open(shape.w, shape.h);
    if (IsSkipped()) return;
    EXPECT_EQ(session_->platform().assets().pictureScale(), shape.picture_scale) << shape.shape;
    const game::Ids& ids = session_->app().ids;
    const struct {
      const char* name;
      ScreenId screen;
      std::string_view key, figure;  // entity types
    } cases[] = {
        {"piano", ids.firstRoom, game::kPianoKeys[kKey].button, game::kPianoKeys[kKey].title},
        {"cats", ids.secondRoom, game::kCatKeys[kKey].board, game::kCatKeys[kKey].cat},
        {"animals", ids.thirdRoom, game::kAnimalKeys[kKey].button, game::kAnimalKeys[kKey].animal},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(shape.shape) + ", " + c.name);
      ASSERT_TRUE(reach(c.screen));
      const Entity* key = first(c.key);
      const Entity* figure = first(c.figure);
      ASSERT_NE(key, nullptr);
      ASSERT_NE(figure, nullptr);
      const Region around_key = regionOf(*key, 4);
      Region around_figure = regionOf(*figure, 4);
      // Only the part of the figure's region above its key: the key's own
      // change must not stand in for the figure's.
      around_figure.bottom = std::min(around_figure.bottom, around_key.top);
      ASSERT_GT(around_figure.area(), 0) << "the figure stands above its key";

      const PixelBuffer rest = frameWithScreenshot();
      for (int i = 0; i < 4; ++i) frame();
      const PixelBuffer still = frameWithScreenshot();
      ASSERT_GT(rest.width, 0) << err_.str();
      EXPECT_LE(changedShare(rest, still, around_key), kRestShare) << "the key moves by itself";
      EXPECT_LE(changedShare(rest, still, around_figure), kRestShare)
          << "the figure moves by itself";

      const SDL_FPoint at = windowPoint(key->x, key->y);
      const auto fx = at.x / static_cast<float>(shape.w), fy = at.y / static_cast<float>(shape.h);
      push(fingerEvent(SDL_FINGERDOWN, 1, fx, fy));
      const uint64_t start = session_->nextFrame();  // the frame that sees the finger
      double key_moved = 0, figure_moved = 0;
      for (const int look : kLookAt) {
        while (session_->nextFrame() < start + static_cast<uint64_t>(look)) frame();
        const PixelBuffer after = frameWithScreenshot();
        key_moved = std::max(key_moved, changedShare(rest, after, around_key));
        figure_moved = std::max(figure_moved, changedShare(rest, after, around_figure));
      }
      push(fingerEvent(SDL_FINGERUP, 1, fx, fy));
      frame();
      EXPECT_GE(key_moved, kMovedShare) << "the key looks the same under the finger";
      EXPECT_GE(figure_moved, kMovedShare) << "the figure looks the same after the touch";
    }
  }
}

// Down means plainly down: the share of the key's own pixels that must
// differ from rest while it is pressed.
constexpr double kDownShare = 0.2;

// A finger held on a piano key keeps it down through the notes it repeats;
// a tapped key springs back. A pressed board and a pressed animal button
// differ plainly from rest too.
TEST_F(MusicScreensWindowTest, AHeldKeyStaysDownATappedOneSpringsBackAndPressesShow) {
  open(1024, 575);
  if (IsSkipped()) return;
  const game::Ids& ids = session_->app().ids;
  const auto shares = [&](const Entity& key, bool hold, std::initializer_list<int> looks) {
    const Region r = regionOf(key, 0);
    const PixelBuffer rest = frameWithScreenshot();
    const SDL_FPoint at = windowPoint(key.x, key.y);
    const float fx = at.x / 1024.f, fy = at.y / 575.f;
    push(fingerEvent(SDL_FINGERDOWN, 2, fx, fy));
    const uint64_t start = session_->nextFrame();
    std::vector<double> out;
    bool lifted = false;
    for (const int look : looks) {
      while (session_->nextFrame() < start + static_cast<uint64_t>(look)) {
        if (!hold && !lifted) {
          frame();
          push(fingerEvent(SDL_FINGERUP, 2, fx, fy));
          lifted = true;
          continue;
        }
        frame();
      }
      out.push_back(changedShare(rest, frameWithScreenshot(), r));
    }
    if (!lifted) push(fingerEvent(SDL_FINGERUP, 2, fx, fy));
    for (int i = 0; i < 40; ++i) frame();
    return out;
  };

  ASSERT_TRUE(reach(ids.firstRoom));
  const Entity* held = first(game::kPianoKeys[kKey].button);
  const Entity* tapped = first(game::kPianoKeys[kKey + 2].button);
  ASSERT_NE(held, nullptr);
  ASSERT_NE(tapped, nullptr);
  // Through three notes of the held finger, the frames of each note included.
  const std::initializer_list<int> held_looks = {2, 5, 9, 10, 11, 12, 15, 20, 21, 25, 30};
  const std::vector<double> down = shares(*held, true, held_looks);
  for (size_t i = 0; i < down.size(); ++i)
    EXPECT_GE(down[i], kDownShare) << "held, frame " << held_looks.begin()[i];
  const std::vector<double> tap = shares(*tapped, false, {3, 9, 25});
  EXPECT_GE(tap[0], kDownShare) << "tapped, frame 3";
  EXPECT_GE(tap[1], kDownShare) << "tapped, frame 9";
  EXPECT_LE(tap[2], kRestShare) << "tapped: back at rest";

  const struct {
    ScreenId screen;
    std::string_view key;
  } pressed[] = {{ids.secondRoom, game::kCatKeys[kKey].board},
                 {ids.thirdRoom, game::kAnimalKeys[kKey].button}};
  for (const auto& p : pressed) {
    SCOPED_TRACE(std::string(p.key));
    ASSERT_TRUE(reach(p.screen));
    const Entity* key = first(p.key);
    ASSERT_NE(key, nullptr);
    EXPECT_GE(shares(*key, true, {3})[0], kDownShare);
  }
}

// The share of `p`'s pixels inside (or, with `inside` false, outside) `r`
// that are black.
double blackShare(const PixelBuffer& p, Region r, bool inside) {
  int black = 0, all = 0;
  for (int y = 0; y < p.height; y += 2) {
    for (int x = 0; x < p.width; x += 2) {
      if ((x >= r.left && x < r.right && y >= r.top && y < r.bottom) != inside) continue;
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(p.width) + x) * 4;
      black += p.rgba[i] + p.rgba[i + 1] + p.rgba[i + 2] < 24;
      ++all;
    }
  }
  return all ? static_cast<double>(black) / all : 0;
}

// The window resized on the piano (dragged, or upright like a phone): by
// the next frame the whole game fills its shape's rectangle, upright with
// black bars above and below (a desktop window is never turned, so no
// part is cut off), and the home button works where it is now drawn.
TEST_F(MusicScreensWindowTest, AResizedWindowShowsTheWholeGameAndHomeWhereDrawn) {
  open(1024, 575);
  if (IsSkipped()) return;
  ASSERT_TRUE(reach(session_->app().ids.firstRoom));
  const struct {
    int w, h;
    double game_h;  // window pixels of the game's rectangle
  } shapes[] = {{390, 844, 390 / 1.28}, {1024, 768, 768}, {1200, 540, 540}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    SDL_SetWindowSize(window_->sdl(), shape.w, shape.h);
    int w = 0, h = 0;
    window_->drawableSize(w, h);
    if (w != shape.w || h != shape.h) GTEST_SKIP() << "the window manager kept the size";
    frame();
    const PixelBuffer shot = frameWithScreenshot();
    ASSERT_EQ(shot.width, shape.w);
    const ViewPort& v = session_->world().view;
    EXPECT_NEAR(v.port_w, shape.w, 0.01);
    EXPECT_NEAR(v.port_h, shape.game_h, 0.01);
    const Region game{static_cast<int>(v.port_x) + 2, static_cast<int>(v.port_y) + 2,
                      static_cast<int>(v.port_x + v.port_w) - 2,
                      static_cast<int>(v.port_y + v.port_h) - 2};
    EXPECT_LT(blackShare(shot, game, true), 0.02) << "a black band in the game";
    if (game.area() < shape.w * shape.h / 2) {
      EXPECT_GT(blackShare(shot, game, false), 0.98) << "the bars are not bars";
    }
  }
  const Entity* home = first("btnHome");
  ASSERT_NE(home, nullptr);
  const SDL_FPoint at = windowPoint(home->x, home->y);
  const float fx = at.x / 1200.f, fy = at.y / 540.f;
  push(fingerEvent(SDL_FINGERDOWN, 1, fx, fy));
  for (int i = 0; i < 3; ++i) frame();
  push(fingerEvent(SDL_FINGERUP, 1, fx, fy));
  for (int i = 0; i < 30; ++i) frame();
  World& world = session_->world();
  EXPECT_GT(world.count(world.types().idOf<game::win_end>()), 0) << "home was not pressed";
}

// The language screen's download bar: the fill ends round at any share,
// from the first percent (narrower than its end's radius) to the whole.
using LangScreenWindowTest = MusicScreensWindowTest;

bool green(const PixelBuffer& p, SDL_FPoint at) {
  const size_t i =
      (static_cast<size_t>(at.y) * static_cast<size_t>(p.width) + static_cast<size_t>(at.x)) * 4;
  return p.rgba[i + 1] > p.rgba[i] + 40 && p.rgba[i + 1] > p.rgba[i + 2] + 40;
}

TEST_F(LangScreenWindowTest, TheDownloadBarsFillEndsRoundAtEveryShare) {
  // The fill image's pill (layout units): 500 long from x = 262, 42 high
  // from y = 287, with ends as round as it is high.
  constexpr float kPillLeft = game::kBarX - 260 + game::kBarFillInset, kPillLength = 500;
  constexpr float kTop = game::kBarY - 21 + game::kBarFillDrop, kMid = kTop + 21;
  for (const auto& [w, h] : {std::pair{1024, 575}, std::pair{2400, 1080}}) {
    open(w, h);
    if (IsSkipped()) return;
    ASSERT_TRUE(reach(session_->app().ids.rm_langSel));
    auto* bar = dynamic_cast<game::lang_control*>(
        session_->world().first(session_->world().types().idOf<game::lang_control>()));
    ASSERT_NE(bar, nullptr);
    bar->clearTiles();  // as a started download does
    bar->load = true;
    for (const int percent : {2, 4, 10, 37, 50, 91, 100}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(percent) +
                   "%");
      bar->dl = percent;
      bar->dl_size = 100;
      const PixelBuffer shot = frameWithScreenshot();
      ASSERT_EQ(shot.width, w) << err_.str();
      const float end = kPillLeft + kPillLength * static_cast<float>(percent) / 100;
      // Just inside the end on the middle line: the fill; above and below
      // it, where a square end would still be green, the groove.
      EXPECT_TRUE(green(shot, windowPoint(end - 2.5f, kMid))) << "no fill at its end";
      EXPECT_FALSE(green(shot, windowPoint(end - 2.5f, kTop + 3))) << "a square top corner";
      EXPECT_FALSE(green(shot, windowPoint(end - 2.5f, kTop + 39))) << "a square bottom corner";
      EXPECT_FALSE(green(shot, windowPoint(end + 2.5f, kMid))) << "fill past its share";
    }
  }
}

// On a 2x screen every text is drawn at 2 pixels a unit: the shared
// table's, a room's own (the keepsake's pill, the melody dialogs), the
// language screen's names and its download line. A 1x text scaled up is
// soft beside the pictures.
TEST_F(LangScreenWindowTest, TextsAreMadeAtTheScreensScale) {
  open(2400, 1080);
  if (IsSkipped()) return;
  game::App& app = session_->app();
  ASSERT_EQ(session_->platform().assets().pictureScale(), 2);
  ASSERT_TRUE(reach(app.ids.rm_langSel));
  World& w = session_->world();
  auto* bar = dynamic_cast<game::lang_control*>(w.first(w.types().idOf<game::lang_control>()));
  const auto* tile = dynamic_cast<const game::btn_lang*>(w.first(w.types().idOf<game::btn_lang>()));
  ASSERT_TRUE(bar && tile);
  bar->load = true;
  bar->showStatus();
  const game::TextSlot& how = game::kTextSlots[0];
  ASSERT_FALSE(app.g.spr_text.empty());
  const ImageId own = game::own_text_image(app, how);
  for (const ImageId id : {app.g.spr_text[static_cast<size_t>(how.slot)], own, tile->nameImage(),
                           bar->statusImage()}) {
    const ImageDesc* image = w.images().get(id);
    ASSERT_NE(image, nullptr);
    EXPECT_NEAR(image->pixelWidth(), 2 * image->width, 2 + 2 * image->width / 25);
    EXPECT_NEAR(image->pixelHeight(), 2 * image->height, 2 + 2 * image->height / 25);
  }
  game::sprite_delete_safe(app, own);
}

}  // namespace
}  // namespace tt::sdl
