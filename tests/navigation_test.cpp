// Navigation through the freeing screen, the transitions and the image
// cache, on headless sessions stepped frame by frame.
#include "game/base/navigation.h"
#include "app/headless_session.h"
#include "engine/map_storage.h"
#include "game/base/app.h"
#include "game/base/ease.h"
#include "game/base/image_cache.h"
#include "game/base/swap_room.h"
#include "platform/common/disk_files.h"
#include "tests/support/bmp.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tt::game {
namespace {

using nlohmann::json;

constexpr char kImage[] = "UI/test/pic.bmp";  // 4 x 2 pixels
// The fixture writes only kImage, so loading this path takes the failure branch.
constexpr char kMissing[] = "UI/test/none.png";

using testing::bmp;

// room_pre and room_next are copied as the screen starts, because a later navigation changes the
// globals they come from.
struct Start {
  uint64_t frame;
  std::string screen;
  ScreenId room_pre, room_next;
};
// One canvas presentation by the transition. If no swap_room exists in that frame, pos is -1 and
// snapshot is kNoImage, which the checks on both fields reject.
struct Shown {
  uint64_t frame;
  double pos;  // of the transition as it draws this frame
  ImageId snapshot;
};

// Runs an action from its frame handler; records what every screen-start
// handler sees, and each frame in which the transition presents the canvas
// itself. Drawn before the transition (greater depth), so it also sees the
// transition's last frame.
class NavProbe : public Obj {
 public:
  void onFrame() override {
    if (!act) return;
    // The action is taken out and act cleared before the call, so it runs once, and an action that
    // sets act again does not have its new value wiped.
    auto run = std::move(act);
    act = nullptr;
    run();
  }
  void onScreenStart() override {
    starts.push_back({world().frameNumber(), std::string(app().screenName(app().screen())),
                      g().room_pre, g().room_next_});
  }
  void onPostDraw() override {
    // While auto_present is true no transition owns the canvas, so the frame is not recorded; the
    // length of shown is therefore the transition's length in frames.
    if (world().auto_present) return;
    const auto* t = static_cast<const swap_room*>(world().first(world().types().idOf<swap_room>()));
    shown.push_back({world().frameNumber(), t ? t->pos : -1, t ? t->image : kNoImage});
  }

  std::function<void()> act;
  std::vector<Start> starts;
  std::vector<Shown> shown;
};

// A booted headless session with a probe in its world. The data folder belongs to the caller and
// must outlive this object, so tests declare it first; two Navs in turn on one folder act as two
// runs of one install.
class Nav {
 public:
  explicit Nav(const testing::TempDir& data) {
    std::filesystem::create_directories(assets_.path() / "UI/test");
    const std::string pic = bmp(4, 2);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the session is built.
    std::ofstream(assets_.path() / kImage, std::ios::binary)
        .write(pic.data(), static_cast<std::streamsize>(pic.size()));
    platform::RunConfig c;
    c.system = SystemKind::kWindows;
    c.data_dir = data.path();
    c.assets_dir = assets_.path();
    c.assets_copied_frame = c.connection_ready_frame = c.remote_config_frame = -1;
    session_ = std::make_unique<app::Session>(c);
    // trace() and menuEntries() read the kept lines. Keeping starts before boot so that the
    // reports of frame 0 are there too.
    session_->platform().trace().setKeep(true);
    // Persistent, because the probe has to live through the screen changes it records; this also
    // keeps probe_ valid across navigations.
    const TypeId probe_type =
        app().world.types().add<NavProbe, void>("nav_probe", {.persistent = true});
    session_->boot();
    probe_ = static_cast<NavProbe*>(app().world.create(probe_type, 0, 0, 100));
  }

  App& app() { return session_->app(); }
  Globals& g() { return app().g; }
  NavProbe& probe() { return *probe_; }
  app::Session& session() { return *session_; }
  int count(std::string_view type) { return app().world.count(app().world.types().find(type)); }

  // Steps until the screen is `target` and no transition runs.
  void settle(ScreenId target) {
    // The state is tested before each step, so a session already settled does not advance. The
    // screen alone is not enough: the target starts while swap_room still has up to 25 frames to
    // draw. After 400 steps the failure is recorded but the test carries on.
    for (int i = 0; i < 400; ++i) {
      if (app().screen() == target && count("swap_room") == 0 && count("free_res") == 0) return;
      session_->step();
    }
    ADD_FAILURE() << "never settled on " << app().screenName(target);
  }
  // Runs `action` from a frame handler in the next frame; returns that
  // frame's number. The probe's records and the trace start afresh.
  uint64_t inNextFrame(std::function<void()> action) {
    probe_->starts.clear();
    probe_->shown.clear();
    session_->platform().trace().clearLines();
    // Read before the step, which advances the counter, so n is the frame in which the action
    // runs. The action finishes inside that step, so it may capture the caller's locals by
    // reference.
    const uint64_t n = app().world.frameNumber();
    probe_->act = std::move(action);
    session_->step();
    return n;
  }
  // Trace lines with member `key`, as "frame:value".
  std::vector<std::string> trace(std::string_view key) {
    std::vector<std::string> out;
    for (const std::string& line : session_->platform().trace().lines()) {
      const json j = json::parse(line);
      // Lines without the key are skipped. The value has to be a string, since get throws on any
      // other type. A screen ending in frame 12 gives "12:rm_menu".
      if (j.contains(key))
        out.push_back(std::to_string(j["frame"].get<uint64_t>()) + ":" +
                      j[std::string(key)].get<std::string>());
    }
    return out;
  }
  // The menu-entry reports of one frame, as "frame:document".
  std::vector<std::string> menuEntries(uint64_t frame) {
    std::vector<std::string> out;
    for (const std::string& line : session_->platform().trace().lines()) {
      const json j = json::parse(line);
      // value() supplies a default, so lines with no analytics member are passed over instead of
      // throwing.
      if (j.value("analytics", "") != "other" || !j.contains("doc")) continue;
      if (j["frame"].get<uint64_t>() != frame) continue;
      const std::string doc = j["doc"].get<std::string>();
      // The document is JSON held as text and is searched as plain text, so main_menu is found at
      // the top level and also nested inside first_session.
      if (doc.find("main_menu") != std::string::npos)
        out.push_back(std::to_string(j["frame"].get<uint64_t>()) + ":" + doc);
    }
    return out;
  }

 private:
  // Declared before session_, so it is destroyed after it and the folder outlasts the session that
  // reads from it.
  testing::TempDir assets_{"tt-nav-assets"};
  std::unique_ptr<app::Session> session_;
  NavProbe* probe_ = nullptr;
};

// Builds the same "frame:value" form that trace() and menuEntries() return, so expected and actual
// lists compare directly.
std::string at(uint64_t frame, std::string_view what) {
  return std::to_string(frame) + ":" + std::string(what);
}

// ------------------------------------------------------------- navigation

TEST(NavigationTest, ScreensTransitionsAndFreeingFollowTheFrameOrder) {
  struct Case {
    const char* name;
    // A pointer to member, because the table is built before any session exists; each case reads
    // the real id from its own session.
    ScreenId Ids::*target;
    int type;
    bool free;
    int shown;  // frames the transition presents the canvas itself
  };
  const Case cases[] = {
      {"slide with freeing", &Ids::firstRoom, 1, true, 25},
      {"cross-fade with freeing", &Ids::rm_parental, 0, true, 10},
      {"any other type cross-fades", &Ids::rm_langSel, 7, true, 10},
      {"no transition", &Ids::rm_parental, -1, true, 0},
      {"cross-fade without freeing", &Ids::rm_langSel, 0, false, 10},
      {"slide without freeing", &Ids::thirdRoom, 1, false, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir data;
    Nav nav(data);
    const Ids& ids = nav.app().ids;
    const ScreenId target = ids.*c.target;
    const std::string name(nav.app().screenName(target));
    nav.settle(ids.rm_menu);
    // Puts one image in the cache before leaving the menu. Whether it survives is what tells a
    // navigation with freeing from one without.
    const ImageId loaded = loadSprite(nav.app(), kImage, "spr_sel");
    ScreenId next_at_once = kNone;
    ImageId first_shot = kNoImage;  // the carrier's, or the transition's without freeing

    const uint64_t n = nav.inNextFrame([&] {
      room_goto_ext(nav.app(), target, c.type, c.free);
      // Read straight after the call, still inside the handler. With freeing the old value must
      // remain; without it the target is already set.
      next_at_once = nav.g().room_next_;
      // The queue already holds the image loaded above, so its last entry differs from `loaded`
      // only if the call queued a snapshot of its own.
      if (!nav.g().load_res.empty()) first_shot = nav.g().load_res.back();
    });
    nav.settle(target);

    // Freeing costs one frame. If n is 40, the menu ends and rm_free_res starts in 40, then
    // rm_free_res ends and the target starts in 41; without freeing the target starts in 40.
    const uint64_t arrive = c.free ? n + 1 : n;
    std::vector<Start> starts = nav.probe().starts;
    if (c.free) {
      EXPECT_EQ(next_at_once, ids.rm_menu) << "the target is set at the second stage only";
      EXPECT_EQ(nav.trace("screen_end"), (std::vector{at(n, "rm_menu"), at(n + 1, "rm_free_res")}));
      EXPECT_EQ(nav.trace("screen_start"), (std::vector{at(n, "rm_free_res"), at(n + 1, name)}));
      ASSERT_EQ(starts.size(), 2u);
      EXPECT_EQ(starts[0].room_pre, ids.rm_menu);
      EXPECT_EQ(starts[0].room_next, ids.rm_menu);  // the last navigation's
      // The report comes with the freeing screen even though this navigation leaves the menu. Only
      // the plain form is expected, as the first-entry form went out in frame 0.
      EXPECT_EQ(nav.menuEntries(n), std::vector{at(n, R"({"main_menu":"enter"})")});
    } else {
      EXPECT_EQ(next_at_once, target);
      EXPECT_EQ(nav.trace("screen_end"), std::vector{at(n, "rm_menu")});
      EXPECT_EQ(nav.trace("screen_start"), std::vector{at(n, name)});
      EXPECT_TRUE(nav.menuEntries(n).empty());
    }
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.back().frame, arrive);
    // Holds with freeing too: rm_free_res in between does not become the previous screen.
    EXPECT_EQ(starts.back().room_pre, ids.rm_menu);
    EXPECT_EQ(starts.back().room_next, target);

    // The transition starts on the frame of the second stage and draws
    // from 0 in equal steps.
    const std::vector<Shown>& shown = nav.probe().shown;
    ASSERT_EQ(shown.size(), static_cast<size_t>(c.shown));
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].frame, arrive + i) << i;
      // For the slide the positions are 0, 0.04, 0.08 up to 0.96, and for the cross-fade 0, 0.1 up
      // to 0.9. The value 1 is never among the drawn frames.
      EXPECT_NEAR(shown[i].pos, static_cast<double>(i) / c.shown, 1e-9) << i;
    }
    // The transition must hand presentation back when it ends.
    EXPECT_TRUE(nav.app().world.auto_present);

    EXPECT_EQ(nav.app().world.images().exists(loaded), !c.free);
    // Every snapshot is gone once the transition is over.
    EXPECT_NE(first_shot, loaded);
    EXPECT_FALSE(nav.app().world.images().exists(first_shot));
    for (const Shown& s : shown) {
      EXPECT_NE(s.snapshot, kNoImage);
      EXPECT_FALSE(nav.app().world.images().exists(s.snapshot));
    }
  }
}

// Both requests fall in one frame. The single free_res and the 10 frames shown, where the dropped
// slide would give 25, prove that the second replaced the first entirely.
TEST(NavigationTest, TheLastRequestOfAFrameWinsAndLeavesNoCarrierBehind) {
  testing::TempDir data;
  Nav nav(data);
  const Ids& ids = nav.app().ids;
  nav.settle(ids.rm_menu);
  nav.inNextFrame([&] {
    room_goto_ext(nav.app(), ids.firstRoom, 1, true);
    room_goto_ext(nav.app(), ids.rm_parental, 0, true);
  });
  EXPECT_EQ(nav.count("free_res"), 1);
  nav.settle(ids.rm_parental);
  EXPECT_EQ(nav.probe().shown.size(), 10u);

  // A later visit to the freeing screen takes only its own navigation.
  nav.inNextFrame([&] { room_goto_ext(nav.app(), ids.rm_menu, 0, true); });
  nav.settle(ids.rm_menu);
  // Extra frames give a leftover carrier time to pull the game to another screen before the last
  // check.
  nav.session().steps(5);
  EXPECT_EQ(nav.app().screen(), ids.rm_menu);
}

TEST(NavigationTest, RefusedTargetsChangeNothing) {
  testing::TempDir data;
  Nav nav(data);
  const Ids& ids = nav.app().ids;
  nav.settle(ids.rm_menu);
  // Two ids that name no screen, and the freeing screen itself, which exists but is not accepted
  // as a destination.
  for (ScreenId target : {ScreenId{kNone}, ScreenId{999}, ids.rm_free_res}) {
    SCOPED_TRACE(target);
    nav.inNextFrame([&] { room_goto_ext(nav.app(), target, 0, true); });
    // A navigation with freeing arrives one frame after its request, so three more frames would
    // reveal one that was wrongly accepted.
    nav.session().steps(3);
    EXPECT_EQ(nav.app().screen(), ids.rm_menu);
    EXPECT_EQ(nav.count("free_res") + nav.count("swap_room"), 0);
  }
}

TEST(NavigationTest, TheFreeingScreenReportsTheFirstMenuEntryOncePerInstall) {
  testing::TempDir data;
  const std::string first = R"({"first_session":{"main_menu":"enter"}})";
  const std::string always = R"({"main_menu":"enter"})";
  {
    Nav nav(data);
    nav.settle(nav.app().ids.rm_menu);
    // Both reports are expected in frame 0, the first-entry one ahead of the plain one. settle()
    // does not clear the trace, so they can still be read here.
    EXPECT_EQ(nav.menuEntries(0), (std::vector{at(0, first), at(0, always)}));
    platform::DiskFiles files(data.path());
    // The file is read while the session is still alive, so the flag must already be on disk and
    // not just saved at shutdown.
    const std::optional<ValueMap> saved = MapStorage(files, storageSecret()).load("metrica.json");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(getBool(*saved, "first_enter_menu"));
  }
  // The first session was destroyed at the end of the block. This one starts on the same data
  // folder, finds the flag and sends only the plain report.
  Nav again(data);
  again.settle(again.app().ids.rm_menu);
  EXPECT_EQ(again.menuEntries(0), std::vector{at(0, always)});
}

// ------------------------------------------------------------ image cache

TEST(ImageCacheTest, LoadsOncePerNameUntilTheNextNavigationFreesIt) {
  testing::TempDir data;
  Nav nav(data);
  const Ids& ids = nav.app().ids;
  nav.settle(ids.rm_menu);
  App& app = nav.app();
  FreeRes(app);  // the finished transition's snapshot is still queued

  const ImageId a = loadSprite(app, kImage, "spr_sel");
  const ImageDesc* desc = app.world.images().get(a);
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(desc->width, 4);
  // The origin is the centre of the image: 4 x 2 pixels give (2, 1).
  EXPECT_FLOAT_EQ(desc->origin_x, 2);
  EXPECT_FLOAT_EQ(desc->origin_y, 1);
  EXPECT_EQ(loadSprite(app, kImage, "spr_sel"), a);
  EXPECT_EQ(cached_sprite(app, "spr_sel"), a);
  const ImageId b = loadSprite(app, kImage, "spr_download");  // another name, another image
  EXPECT_NE(b, a);
  // Three loads but two entries, in load order: the repeated spr_sel came from the cache and was
  // not queued twice. The exact comparison needs the queue emptied first, as done above.
  EXPECT_EQ(nav.g().load_res, (std::deque<ImageId>{a, b}));

  nav.inNextFrame([&] { room_goto_ext(app, ids.rm_langSel, 0, true); });
  // Only one step has run, so the images go in the very frame of the request, before the target
  // screen starts.
  EXPECT_FALSE(app.world.images().exists(a));
  EXPECT_FALSE(app.world.images().exists(b));
  EXPECT_EQ(cached_sprite(app, "spr_sel"), kNoImage);
  nav.settle(ids.rm_langSel);

  const ImageId again = loadSprite(app, kImage, "spr_sel");
  EXPECT_NE(again, a);
  EXPECT_TRUE(app.world.images().exists(again));
  EXPECT_EQ(cached_sprite(app, "spr_sel"), again);
}

TEST(ImageCacheTest, AMissingFileGivesTheGearAndOneMessagePerName) {
  testing::TempDir data;
  Nav nav(data);
  const Ids& ids = nav.app().ids;
  nav.settle(ids.rm_menu);
  App& app = nav.app();
  const ImageId gear = nav.g().spr_gear;
  // Checked first, because the comparisons below would mean little if the gear were itself
  // missing.
  ASSERT_TRUE(app.world.images().exists(gear));
  FreeRes(app);
  nav.session().platform().trace().clearLines();

  for (const char* name : {"wifi", "wifi", "spr_download", "wifi"})
    EXPECT_EQ(loadSprite(app, kMissing, name), gear) << name;
  // The gear is not queued for freeing, which is why a navigation cannot delete it while other
  // names still use it.
  EXPECT_TRUE(nav.g().load_res.empty());
  const std::string box = std::string("sprite load error: ") + kMissing;
  const uint64_t frame = nav.session().platform().frame();
  // Four loads under two names give two messages. The first failure stores the gear under the
  // name, and later loads find it there without trying the file again.
  EXPECT_EQ(nav.trace("message"), (std::vector{at(frame, box), at(frame, box)}));

  // Freeing never takes the gear, and the name keeps it for the run.
  nav.inNextFrame([&] { room_goto_ext(app, ids.rm_age_input, 0, true); });
  nav.settle(ids.rm_age_input);
  EXPECT_TRUE(app.world.images().exists(gear));
  EXPECT_EQ(loadSprite(app, kMissing, "wifi"), gear);
  // Unlike a loaded image, whose name gives kNoImage after freeing, a failed name keeps its entry.
  EXPECT_EQ(cached_sprite(app, "wifi"), gear);
  // The gate's own art is not in this fixture's folder: only the missing
  // file's name matters here, and it is not reported again.
  for (const auto& m : nav.trace("message")) EXPECT_EQ(m.find(kMissing), std::string::npos) << m;
}

TEST(ImageCacheTest, SnapshotsAreQueuedWithTheirOriginAtTheCentre) {
  testing::TempDir data;
  Nav nav(data);
  nav.settle(nav.app().ids.rm_menu);
  App& app = nav.app();
  FreeRes(app);
  const ImageId shot = screen_to_sprite(app);
  const ImageDesc* desc = app.world.images().get(shot);
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(desc->width, 1024);
  EXPECT_EQ(desc->height, 575);
  EXPECT_FLOAT_EQ(desc->origin_x, 512);
  // The odd height of 575 keeps its half pixel, so the origin must not be computed with integer
  // division.
  EXPECT_FLOAT_EQ(desc->origin_y, 287.5f);
  EXPECT_EQ(nav.g().load_res, std::deque<ImageId>{shot});
  FreeRes(app);
  EXPECT_FALSE(app.world.images().exists(shot));
  EXPECT_TRUE(nav.g().load_res.empty());
}

// ------------------------------------------------------------------ easing

TEST(EaseTest, CurveTwoEasesInAndOutBetweenFixedEnds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int curve;
    double pos, want;
  };
  // Positions outside 0 to 1 are clamped, so -0.5 gives 0 and 3 gives 1, and NaN gives 0. Curve 0
  // returns 0.3 unchanged.
  const Case cases[] = {{2, 0, 0},   {2, 1, 1},     {2, 0.5, 0.5}, {2, -0.5, 0}, {2, 3, 1},
                        {2, nan, 0}, {0, 0.3, 0.3}, {5, 1, 1},     {0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ease_curve(c.curve, c.pos), c.want) << c.curve << " @ " << c.pos;
  double last = 0;
  // Starts at 1 because the curve is 0 at position 0 and the comparison is strict. The sum check
  // is symmetry about the middle: the values at 0.1 and 0.9 add up to 1.
  for (int i = 1; i <= 100; ++i) {
    const double e = ease_curve(2, i / 100.0);
    EXPECT_GT(e, last) << i;
    EXPECT_NEAR(e + ease_curve(2, 1 - i / 100.0), 1, 1e-12) << i;
    last = e;
  }
  // Below the straight line near the start means a slow beginning; by the symmetry above, the end
  // is equally slow.
  EXPECT_LT(ease_curve(2, 0.1), 0.1);
}

}  // namespace
}  // namespace tt::game
