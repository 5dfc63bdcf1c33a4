/*
 * Drives the game's buttons through a headless session: each test places entities on an empty
 * screen, feeds pointer events into single frames and reads back scales, flags and handler runs.
 * Probe classes add a log of activation frames to the real buttons, so timing can be checked to
 * the frame. A press and its activation are frames apart, so tests note the frame of the tap and
 * then step the session until the squeeze is over. Sounds are counted from the session's trace,
 * which is kept from the start.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/headless_session.h"
#include "game/ui/btn.h"
#include "game/ui/btn_animal.h"
#include "game/ui/btn_close.h"
#include "game/ui/btn_text.h"
#include "game/ui/drag.h"
#include "game/ui/screen_locker.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"

namespace tt::game {
namespace {

using app::Session;
using headless::HeadlessPlatform;
using platform::RunConfig;

// Buttons that note the frames their activate handler runs in.
template <class Base>
class Activated : public Base {
 public:
  // The base handler runs first, so the probe changes nothing in the button's own behaviour. The
  // frame number is noted for kActivate alone; other user events pass through unrecorded.
  void onUser(int n) override {
    Base::onUser(n);
    if (n == kActivate) activations.push_back(this->world().frameNumber());
  }
  std::vector<uint64_t> activations;
};
using ProbeBtn = Activated<btn>;
using ProbeText = Activated<btn_text>;
using ProbeAnimal = Activated<btn_animal>;

// Takes presses but isn't a btn, so it shows that a freeze leaves other touchable entities alone.
class Plain : public mtObj {
 public:
  void onPress() override { ++presses; }
  int presses = 0;
};

// The owner of a close button or a locker; optionally closes itself, so
// what it saw is kept outside it.
class Owner : public Obj {
 public:
  // The number is stored before destroy(), and in a vector the test owns, so it can still be read
  // once the owner has gone.
  void onUser(int n) override {
    if (seen) seen->push_back(n);
    if (closes) destroy();
  }
  std::vector<int>* seen = nullptr;
  bool closes = false;
};

// A Windows session on a screen of its own where pointers reach entities
// through the dispatcher alone, as on the menu, with a 100 x 100 box image
// centred on its origin, as button images are.
class ButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RunConfig c;
    c.data_dir = dir_.path();
    c.assets_copied_frame = c.connection_ready_frame = c.remote_config_frame = -1;
    s_ = std::make_unique<Session>(c);
    s_->platform().trace().setKeep(true);
    TypeRegistry& types = world().types();
    types.add<ProbeBtn, btn>("probe_btn");
    types.add<ProbeText, btn_text>("probe_text");
    types.add<ProbeAnimal, btn_animal>("probe_animal");
    types.add<Plain, mtObj>("plain");
    types.add<Owner, void>("owner");
    // With the origin at 50, 50 an entity at (200, 200) covers about 150 to 250 each way, so
    // entities placed 200 apart never share a tap. The second frame is what the animal button
    // shows while highlighted.
    ImageDesc box;
    box.width = box.height = 100;
    box.origin_x = box.origin_y = 50;
    box.frames = 2;
    box_ = world().images().add(box);
    const ScreenId test_screen =
        testing::addTestScreen(world(), testing::Delivery::kDispatcherOnly);
    ASSERT_TRUE(testing::bootToMenu(*s_));
    ASSERT_TRUE(testing::moveTo(*s_, test_screen));
    // Window pixels are layout units here, so tests touch layout points.
    const ViewPort& v = world().view;
    // If this fails, the coordinates in the tests no longer match the layout, and taps would miss
    // for reasons that have nothing to do with buttons.
    ASSERT_TRUE(v.x == 0 && v.y == 0 && v.w == v.port_w && v.h == v.port_h && v.port_x == 0 &&
                v.port_y == 0);
  }

  World& world() { return s_->world(); }
  Globals& g() { return s_->app().g; }

  template <class T>
  T& make(float x, float y, int depth = -30) {
    // The image is set after creation and replaces whatever the type chose. The close button and
    // the locker are therefore created directly, as their own size is under test.
    T* e = world().create<T>(x, y, depth);
    e->image = box_;
    return *e;
  }

  // One frame with a tap (down and up) at (x, y).
  void tap(float x, float y, int k = 0) {
    // Both events arrive in one step, so a press must be noticed even though the pointer is
    // already up when the frame ends.
    s_->step([&](HeadlessPlatform& p) {
      p.touch(k, x, y, true);
      p.touch(k, x, y, false);
    });
  }
  template <class F>
  void frame(F&& input) {
    s_->step(std::forward<F>(input));
  }
  // The frame that has just run; right after tap() it is the frame of the press.
  uint64_t lastFrame() const { return s_->nextFrame() - 1; }

  // Counts from the start of the session, so a test that runs several cases has to compare with
  // the count taken before each.
  int buttonSounds() {
    int n = 0;
    for (const std::string& line : s_->platform().trace().lines()) {
      const auto j = nlohmann::json::parse(line);
      n += j.contains("sound_play") && j["sound_play"] == "fx_button" ? 1 : 0;
    }
    return n;
  }

  testing::TempDir dir_;
  std::unique_ptr<Session> s_;
  ImageId box_ = kNoImage;
};

TEST_F(ButtonsTest, PressSqueezesOverNineFramesThenActivatesOnce) {
  struct Case {
    const char* name;
    int sound_switch;
    int sounds;
  };
  const Case cases[] = {{"sound on", 1, 1}, {"sound off: silent, same timing", 0, 0}};
  // Fractions of the start scale after each frame handler step.
  const float curve[] = {0.98f, 0.97f, 0.96f, 0.95f, 0.96f, 0.97f, 0.98f, 0.99f, 1.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g().sound = c.sound_switch;
    const int sounds_before = buttonSounds();
    auto& b = make<ProbeBtn>(200, 200);
    // A start scale other than 1 shows that the curve multiplies the button's own scale: from 2 it
    // goes to 1.96, down to 1.9 at the fourth step and back to 2.
    b.xscale = b.yscale = 2;
    tap(200, 200);
    const uint64_t pressed = lastFrame();
    // The first squeeze step belongs to the frame of the tap itself, so the loop doesn't step
    // before its first check. The ninth step thus falls in frame pressed + 8, the one in which the
    // button activates.
    for (size_t i = 0; i < std::size(curve); ++i) {
      if (i > 0) s_->step();
      EXPECT_NEAR(b.xscale, 2 * curve[i], 1e-4) << "step " << i + 1;
      EXPECT_EQ(b.yscale, b.xscale);
      EXPECT_EQ(b.activations.empty(), i + 1 < std::size(curve)) << "step " << i + 1;
    }
    // More frames than needed, to show that the activation doesn't repeat.
    s_->steps(5);
    EXPECT_EQ(b.activations, std::vector<uint64_t>{pressed + 8});
    EXPECT_EQ(b.btn_pos, 0);
    EXPECT_FALSE(b.btn_frozen);
    EXPECT_EQ(buttonSounds() - sounds_before, c.sounds);
    // The next case puts its button on the same spot, so this one has to be gone before that tap.
    b.destroy();
    s_->step();
  }
}

TEST_F(ButtonsTest, AnimatingButtonFreezesOtherButtonsOnly) {
  auto& a = make<ProbeBtn>(200, 200);
  auto& other = make<ProbeBtn>(400, 200);
  auto& parked = make<ProbeBtn>(600, 200);  // disabled by someone else beforehand
  // The end of the animation enables the other buttons without asking who disabled them, so this
  // one too is enabled at the end of the test.
  parked.mt_enable = false;
  auto& text = make<Plain>(200, 400);
  auto& label = make<ProbeText>(400, 400);

  tap(200, 200);
  const uint64_t pressed = lastFrame();
  EXPECT_FALSE(other.mt_enable);
  EXPECT_TRUE(a.mt_enable);
  // These four taps come in the frames after the press, all within the squeeze. The plain entity
  // and the text button still react, while both btn taps are dropped and not kept for later.
  tap(400, 200);  // ignored, and never pressed later
  tap(200, 200);  // the animating button itself: no second sound or activation
  tap(200, 400);
  tap(400, 400);
  EXPECT_EQ(text.presses, 1);
  EXPECT_GT(label.btn_pos, 0);
  s_->steps(10);
  EXPECT_EQ(a.activations, std::vector<uint64_t>{pressed + 8});
  EXPECT_TRUE(other.activations.empty());
  EXPECT_EQ(other.btn_pos, 0);
  EXPECT_EQ(buttonSounds(), 1);
  for (const ProbeBtn* b : {&a, &other, &parked}) EXPECT_TRUE(b->mt_enable);
}

TEST_F(ButtonsTest, DestroyingTheAnimatingButtonLeavesNoneFrozen) {
  auto& a = make<ProbeBtn>(200, 200);
  auto& other = make<ProbeBtn>(400, 200);
  tap(200, 200);
  // Stops partway through the squeeze, long before the activation that would normally lift the
  // freeze.
  s_->steps(3);
  ASSERT_FALSE(other.mt_enable);
  a.destroy();
  // Checked with no step in between: the release has to happen in destroy() itself, since a
  // destroyed button gets no later frame to do it in.
  EXPECT_TRUE(other.mt_enable);
  tap(400, 200);
  s_->steps(8);
  EXPECT_EQ(other.activations.size(), 1u);
}

TEST_F(ButtonsTest, TextButtonSqueezesSilentlyWithoutFreezing) {
  auto& t = make<ProbeText>(200, 200);
  auto& other = make<ProbeBtn>(400, 200);
  tap(200, 200);
  const uint64_t pressed = lastFrame();
  EXPECT_NEAR(t.xscale, 0.98f, 1e-4);
  EXPECT_TRUE(other.mt_enable);
  EXPECT_FALSE(t.btn_frozen);
  tap(200, 200);  // during the squeeze: no effect
  s_->steps(10);
  EXPECT_EQ(t.activations, std::vector<uint64_t>{pressed + 8});
  EXPECT_FLOAT_EQ(t.xscale, 1);
  EXPECT_EQ(buttonSounds(), 0);

  // A text button never freezes others or itself, but it does respect the flag: set by hand, it
  // blocks the tap and the count stays at 1.
  t.btn_frozen = true;
  tap(200, 200);
  s_->steps(10);
  EXPECT_EQ(t.activations.size(), 1u);
}

TEST_F(ButtonsTest, CloseButtonRunsItsOwnersHandlerAndGoesWithTheOwner) {
  struct Case {
    const char* name;
    bool owner;
    bool owner_closes;
    bool ev_in_range;
    bool close_stays;
  };
  // Only a missing owner or one that closes itself takes the button away. A number outside the
  // handler range calls nothing and leaves the button in place, as its owner is still there.
  const Case cases[] = {
      {"owner stays open", true, false, true, true},
      {"owner closes itself", true, true, true, false},
      {"handler number out of range", true, false, false, true},
      {"no owner", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> seen;
    auto* owner = world().create<Owner>(0, 0, 0);
    owner->seen = &seen;
    owner->closes = c.owner_closes;
    // Ids are kept because either entity may be destroyed during the case; the cleanup looks them
    // up again instead of using the pointers.
    const EntityId owner_id = owner->id();
    auto* close = world().create<btn_close>(300, 300, -110);
    EXPECT_FALSE(close->btn_auto_align);
    close->obj = c.owner ? owner->id() : kNoEntity;
    // 3 is a usable handler number, while 16 is already outside the range.
    close->ev = c.ev_in_range ? 3 : 16;
    const EntityId close_id = close->id();
    // A corner of the square: one unit inside the right edge and exactly on the top edge, both of
    // which must count as hits.
    tap(300 + kCloseHalfSize - 1, 300 - kCloseHalfSize);  // its square without an image
    // The tap frame and these eight steps cover the nine steps of the squeeze, so the handler has
    // run by now.
    s_->steps(8);
    const std::vector<int> expected =
        c.owner && c.ev_in_range ? std::vector<int>{3} : std::vector<int>{};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(world().exists(close_id), c.close_stays);
    for (EntityId id : {close_id, owner_id})
      if (Entity* e = world().get(id)) e->destroy();
    s_->step();
  }
}

TEST_F(ButtonsTest, LockerCoversTheViewAndForwardsEveryTapToItsOwner) {
  g().view_x = -40;
  g().view_y = 0;
  g().game_width = 600;
  g().game_height = 575;
  std::vector<int> seen;
  auto* owner = world().create<Owner>(0, 0, 0);
  owner->seen = &seen;
  // The position given here is meant to be lost: the locker moves itself to the view's corner and
  // scales to the view's size, as the checks below show.
  auto* locker = world().create<screen_locker>(123, 45, -97);
  locker->obj = owner->id();
  locker->ev = 1;
  EXPECT_EQ(locker->x, -40);
  EXPECT_EQ(locker->y, 0);
  EXPECT_EQ(locker->xscale, 600);
  EXPECT_EQ(locker->yscale, 575);
  // Lower depth is in front: the button at -101 lies over the locker at -97, and the plain entity
  // at 0 lies under it.
  auto& window_button = make<ProbeBtn>(200, 200, -101);
  auto& under = make<Plain>(450, 300, 0);

  tap(200, 200);  // the window's button, in front
  tap(0, 0);
  // The view starts at -40 and is 600 wide, so 559 is the last column covered and 560 the first
  // one outside. Rows run from 0 to 574.
  tap(559, 574);
  tap(560, 300);  // beyond the locker's width
  tap(450, 300);  // the entity under the locker is covered
  // Three of the five taps reach the owner: the two corner taps and the one over the covered
  // entity. Unlike a button, the locker reports each at once and needs no squeeze in between.
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(under.presses, 0);
  s_->steps(8);
  EXPECT_EQ(window_button.activations.size(), 1u);

  owner->destroy();
  const EntityId locker_id = locker->id();
  // A locker whose owner has gone stays until it is touched; this tap makes it remove itself
  // instead of blocking the screen.
  tap(10, 10);
  EXPECT_FALSE(world().exists(locker_id));
}

TEST_F(ButtonsTest, AnimalButtonActivatesOnTouchAndAgainAfterEachHighlight) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, bool>> held;  // pointer, held on the button (else far away)
    bool primary_rests_on;                   // pointer 0 sits on the button without being held
    std::vector<uint64_t> activations;       // frames after the first
  };
  // The cases together show the rule: pointer 0 has to be over the button, held or not, and some
  // pointer has to be held, anywhere. A second finger on the button doesn't count when pointer 0
  // is elsewhere. More fingers don't add activations.
  const Case cases[] = {
      {"one finger", {{0, true}}, false, {0, 15, 30}},
      {"five fingers", {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}}, false, {0, 15, 30}},
      {"another finger held elsewhere, primary resting on it", {{2, false}}, true, {0, 15, 30}},
      {"another finger on it, primary elsewhere", {{2, true}}, false, {}},
      {"nothing held", {}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& a = make<ProbeAnimal>(300, 300);
    EXPECT_TRUE(a.mt_global);
    const uint64_t start = s_->nextFrame();
    frame([&](HeadlessPlatform& p) {
      // Pointer 0 is placed first without being held. Cases that list it as held then overwrite
      // that within the same frame.
      p.touch(0, c.primary_rests_on ? 300 : 900, c.primary_rests_on ? 300 : 500, false);
      for (const auto& [k, on] : c.held) p.touch(k, on ? 300 : 900, on ? 300 : 500, true);
    });
    // With the frame above this makes 40 frames, 0 to 39. A highlight lasts 15, so activations
    // fall at 0, 15 and 30, and the next at 45 is out of reach.
    s_->steps(39);
    std::vector<uint64_t> seen;
    for (uint64_t f : a.activations) seen.push_back(f - start);
    EXPECT_EQ(seen, c.activations);
    frame([&](HeadlessPlatform& p) {
      for (int k = 0; k < kPointerCount; ++k) p.touch(k, 900, 500, false);
    });
    // In the cases that activate, the last highlight began at 30 and would run to 45. It is over
    // at 40 because pointer 0 has left the button.
    EXPECT_EQ(a.frameIndex(), 0);
    a.destroy();
    s_->step();
  }
}

TEST_F(ButtonsTest, AnimalHighlightWithoutActivation) {
  auto& a = make<ProbeAnimal>(300, 300);
  // Keeps pointer 0 over the button, as moving away would cut the highlight short. Nothing is
  // held, so no activation can come from the touch.
  s_->step([](HeadlessPlatform& p) { p.touch(0, 300, 300, false); });  // resting on it
  // The highlight shows at once, lasts through 14 steps and ends on the fifteenth, the same length
  // as after a touch.
  a.runUser(kAnimalHighlightOnly);
  EXPECT_EQ(a.frameIndex(), 1);
  s_->steps(14);
  EXPECT_EQ(a.frameIndex(), 1);
  s_->step();
  EXPECT_EQ(a.frameIndex(), 0);
  EXPECT_TRUE(a.activations.empty());
}

TEST_F(ButtonsTest, DragFollowsItsPointerWithTheGrabOffsetUntilLifted) {
  auto& d = make<drag>(300, 300);
  frame([](HeadlessPlatform& p) { p.touch(1, 320, 290, true); });
  EXPECT_TRUE(d.md);
  // The grab at (320, 290) was 20 right of and 10 above the origin. That offset is kept, so the
  // pointer at (420, 190) puts the entity at (400, 200) instead of jumping to its centre.
  frame([](HeadlessPlatform& p) { p.touch(1, 420, 190, true); });
  EXPECT_EQ(d.x, 400);
  EXPECT_EQ(d.y, 200);
  frame([](HeadlessPlatform& p) { p.touch(1, 500, 100, false); });
  EXPECT_FALSE(d.md);
  // Read after the lift, so the test doesn't fix whether the lift frame itself still moves the
  // entity.
  const float x = d.x;
  // The same pointer goes down again away from the entity, which must not take up the old drag.
  frame([](HeadlessPlatform& p) { p.touch(1, 600, 100, true); });
  EXPECT_EQ(d.x, x);
}

}  // namespace
}  // namespace tt::game
