// The main menu, its buttons and the background entity, over the headless
// platform with the built included files.
#include "app/headless_session.h"
#include "game/base/image_cache.h"
#include "game/lang/lang_menu.h"
#include "game/menus/menu_buttons.h"
#include "game/menus/parental_gate.h"
#include "game/top/bg.h"
#include "game/ui/dlg.h"
#include "game/ui/screen_locker.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tt::game {
namespace {

using app::Session;
using headless::HeadlessPlatform;
using nlohmann::json;
using platform::RunConfig;

// Counts the frame of the press itself: a button pressed on frame 100 leaves on frame 108. Loops
// that follow a tap therefore start at 1, tap having run the first frame.
constexpr int kSqueezeFrames = 9;
constexpr int kMaxFramesToMenu = 10;

// A Windows session booted to the menu, device events off.
class Menu {
 public:
  // The default window has the size of the reference view, so world coordinates and pixels
  // coincide. The tests that tap rely on this, as tap passes entity positions to touch unchanged.
  explicit Menu(int window_w = 1024, int window_h = 575, std::string_view device_lang = "en") {
    platform::RunConfig c;
    c.window_w = window_w;
    c.window_h = window_h;
    c.device_lang = std::string(device_lang);
    c.data_dir = dir_.path();
    c.assets_copied_frame = c.connection_ready_frame = c.remote_config_frame = -1;
    s = std::make_unique<Session>(c);
    // Switched on before boot so that start-up events are kept as well; a test that wants only
    // later ones calls clearTrace.
    s->platform().trace().setKeep(true);
    s->boot();
  }

  // Steps until `screen` has started; false when it never does.
  bool stepTo(ScreenId screen) {
    for (int i = 0; i < kMaxFramesToMenu && world().screen() != screen; ++i) s->step();
    return world().screen() == screen;
  }
  bool reachMenu() { return stepTo(app().ids.rm_menu); }
  // Changes screen directly, as the age gate does, and runs one frame there.
  void enter(ScreenId screen) {
    // The change takes effect during the step, so on return the new screen is current and its
    // first frame has run. The freeing screen is not passed on this way.
    world().gotoScreen(screen);
    s->step();
  }

  App& app() { return s->app(); }
  World& world() { return s->world(); }
  Globals& g() { return app().g; }

  template <class T>
  T* one() {
    // The cast is unchecked and holds because the lookup goes by T's own type id. It gives null
    // when no such entity exists, which the tests use to show that a gate has closed.
    return static_cast<T*>(world().first(world().types().idOf<T>()));
  }
  // Touches (x, y) with pointer 0 and lifts it in the same frame; returns
  // that frame.
  uint64_t tap(float x, float y) {
    const uint64_t frame = s->nextFrame();
    s->step([&](HeadlessPlatform& p) {
      p.touch(0, x, y, true);
      p.touch(0, x, y, false);
    });
    return frame;
  }
  void backKey() {
    s->step([](HeadlessPlatform& p) { p.key("back"); });
  }

  std::vector<json> trace(std::string_view key) {
    return testing::traced(s->platform().trace(), key);
  }
  // Parameter texts of the "other" events, in order.
  std::vector<std::string> otherEvents() {
    std::vector<std::string> docs;
    for (const json& j : trace("analytics"))
      if (j["analytics"] == "other") docs.push_back(j.value("doc", ""));
    return docs;
  }
  std::vector<std::string> screensStarted() {
    std::vector<std::string> names;
    for (const json& j : trace("screen_start")) names.push_back(j["screen_start"]);
    return names;
  }
  int debugCount(std::string_view text) {
    const auto& lines = s->platform().debugLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }
  void clearTrace() { s->platform().trace().clearLines(); }

  testing::TempDir dir_{"tt-menu"};
  std::unique_ptr<Session> s;
};

// Compared as whole strings, so the order of keys and the absence of spaces are part of the check.
constexpr const char* kMenuEnter = R"({"main_menu":"enter"})";
constexpr const char* kMenuFirstEnter = R"({"first_session":{"main_menu":"enter"}})";

// ------------------------------------------------------------------ building

TEST(MenuTest, BootBuildsTheButtonsInOrderAndAnchorsOnlyTheCornerOnes) {
  struct Place {
    float x, y;
  };
  // The view keeps 1024 x 575 and grows on one axis. At 2400 x 1080 its width is 575 * 2400 / 1080
  // = 1277.78, which is 253.78 more, so each side gains 126.889: the left button moves left and
  // the right one right. At 1024 x 768 the height gains 193, so both top buttons rise by 96.5.
  const struct {
    const char* name;
    int w, h;
    Place parental, lang;  // the game buttons never move
  } cases[] = {
      {"reference window", 1024, 575, {68, 67}, {896, 64}},
      {"wide: view_x -126.89", 2400, 1080, {68 - 126.889f, 67}, {896 + 126.889f, 64}},
      {"tall: view_y -96.5", 1024, 768, {68, 67 - 96.5f}, {896, 64 - 96.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Menu m(c.w, c.h);
    ASSERT_TRUE(m.reachMenu());
    btnParental* parental = m.one<btnParental>();
    btn_game1* game1 = m.one<btn_game1>();
    btn_game2* game2 = m.one<btn_game2>();
    btn_game3* game3 = m.one<btn_game3>();
    lang_menu* lang = m.one<lang_menu>();
    ASSERT_TRUE(parental && game1 && game2 && game3 && lang);
    const Entity* order[] = {parental, game1, game2, game3, lang};
    for (size_t i = 1; i < std::size(order); ++i)
      EXPECT_LT(order[i - 1]->serial(), order[i]->serial()) << "creation order at " << i;
    for (const Entity* e : order) EXPECT_EQ(e->depth, 0);

    constexpr float kTol = 0.01f;
    EXPECT_NEAR(parental->x, c.parental.x, kTol);
    EXPECT_NEAR(parental->y, c.parental.y, kTol);
    EXPECT_NEAR(lang->x, c.lang.x, kTol);
    EXPECT_NEAR(lang->y, c.lang.y, kTol);
    const std::pair<Entity*, MenuSpot> games[] = {
        {game1, kGame1Spot}, {game2, kGame2Spot}, {game3, kGame3Spot}};
    for (const auto& [e, spot] : games) {
      EXPECT_EQ(e->x, spot.x);
      EXPECT_EQ(e->y, spot.y);
    }
  }
}

TEST(MenuTest, EntryReportsTheFirstSessionVariantOnceThenTheOrdinaryOne) {
  Menu m;
  ASSERT_TRUE(m.reachMenu());
  // Direct entries, as from the age gate, so only the menu reports.
  m.g().metrica.insert_or_assign("first_enter_menu", false);
  // reachMenu has already made one entry, hence the flag put back to false; its reports are
  // dropped here so that the next entry is judged alone.
  m.clearTrace();
  m.enter(m.app().ids.rm_menu);
  EXPECT_EQ(m.otherEvents(), (std::vector<std::string>{kMenuFirstEnter, kMenuEnter}));
  // Loaded from storage, not from the globals: the flag must already be on disk, or the next run
  // would report a first session again.
  const std::optional<ValueMap> saved = m.app().storage.load("metrica.json");
  ASSERT_TRUE(saved);
  EXPECT_TRUE(getBool(*saved, "first_enter_menu"));

  m.clearTrace();
  m.enter(m.app().ids.rm_menu);
  EXPECT_EQ(m.otherEvents(), std::vector<std::string>{kMenuEnter});
}

TEST(MenuTest, AskedAgeGateIsShownOnceBeforeTheMenuIsBuilt) {
  Menu m;
  const Ids& ids = m.app().ids;
  m.g().show_age_window = 1;  // the ads service asked during start-up
  // A marker: building the menu clears this flag, so finding it still true below shows that the
  // menu left for the age gate before doing so.
  m.g().show_inter_in_music = true;
  ASSERT_TRUE(m.reachMenu());
  // stepTo returns after running the frame on which the menu started, and nextFrame is one past
  // it. Only that frame's events are examined.
  const uint64_t menu_frame = m.s->nextFrame() - 1;
  // idOf<btn> also counts the derived buttons: a built menu has five, the parent corner, three
  // games and the language.
  EXPECT_EQ(m.world().count(m.world().types().idOf<btn>()), 0);
  // The value moves from 1, asked, to 2, shown; later entries leave it at 2, and so the gate is
  // not shown again.
  EXPECT_EQ(m.g().show_age_window, 2);
  EXPECT_TRUE(m.g().show_inter_in_music) << "nothing else is done on the way";
  for (const json& j : m.trace("analytics"))
    EXPECT_FALSE(j["frame"] == menu_frame &&
                 j.value("doc", "").find("main_menu") != std::string::npos)
        << "the menu reported " << j.dump();
  m.s->step();
  EXPECT_EQ(m.world().screen(), ids.rm_age_input);

  // The age gate comes back; every later visit builds the menu.
  for (ScreenId via : {ids.rm_age_input, ids.rm_parental}) {
    m.g().show_inter_in_music = true;
    m.enter(via);
    m.enter(ids.rm_menu);
    EXPECT_EQ(m.world().screen(), ids.rm_menu);
    EXPECT_EQ(m.world().count(m.world().types().idOf<btn>()), 5);
    EXPECT_FALSE(m.g().show_inter_in_music);
    EXPECT_EQ(m.g().show_age_window, 2);
  }
}

// ----------------------------------------------------------------- game buttons

TEST(MenuTest, GameButtonSqueezesNineFramesThenSlidesThroughTheFreeingScreen) {
  struct Case {
    MenuSpot spot;
    const char* target;
  };
  const Case cases[] = {
      {kGame1Spot, "firstRoom"}, {kGame2Spot, "secondRoom"}, {kGame3Spot, "thirdRoom"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    Menu m;
    ASSERT_TRUE(m.reachMenu());
    m.clearTrace();
    const uint64_t pressed = m.tap(c.spot.x, c.spot.y);
    auto* b =
        static_cast<btn*>(m.world().nearest(m.world().types().idOf<btn>(), c.spot.x, c.spot.y));
    ASSERT_NE(b, nullptr);
    // The scale is sampled after each of the first eight frames. The last step of the loop is the
    // one on which the freeing screen starts, so b must not be read after it; only the copied
    // minimum is used.
    float smallest = b->xscale;
    for (int i = 1; i < kSqueezeFrames; ++i) {
      EXPECT_TRUE(b->btn_frozen) << "frame " << i;
      smallest = std::min(smallest, b->xscale);
      m.s->step();
    }
    EXPECT_NEAR(smallest, kSqueezeScale, 0.011f);
    const ScreenId target = m.world().screens().find(c.target);
    ASSERT_TRUE(m.stepTo(target));
    ASSERT_EQ(m.screensStarted(), (std::vector<std::string>{"rm_free_res", c.target}));
    EXPECT_EQ(m.trace("screen_start").front()["frame"], pressed + kSqueezeFrames - 1)
        << "leaves when the squeeze ends";
    for (const std::string& doc : m.otherEvents())
      EXPECT_EQ(doc.find("action"), std::string::npos) << "no event of their own: " << doc;
  }
}

// ------------------------------------------------------------- grown-up buttons

TEST(MenuTest, GrownUpButtonsReportEveryPressAndOpenTheGateOnce) {
  const char* const parental_first =
      R"({"first_session":{"main_menu":{"first_action":"btn_parental"}}})";
  const char* const lang_first =
      R"({"first_session":{"main_menu":{"first_action":"btn_lang_menu"}}})";
  const char* const parental = R"({"main_menu":{"action":"btn_parental"}})";
  const char* const lang = R"({"main_menu":{"action":"btn_lang_menu"}})";
  const struct {
    const char* name;
    bool parental_first;
    // The first-action mark is shared: once the first button has used it, its second press and the
    // other button's press send the ordinary event.
    std::vector<std::string> events;  // two presses of the first, one of the other
  } cases[] = {
      {"parent corner first", true, {parental_first, parental, lang}},
      {"language first", false, {lang_first, lang, parental}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Menu m;
    ASSERT_TRUE(m.reachMenu());
    Entity* first = c.parental_first ? static_cast<Entity*>(m.one<btnParental>())
                                     : static_cast<Entity*>(m.one<lang_menu>());
    Entity* other = c.parental_first ? static_cast<Entity*>(m.one<lang_menu>())
                                     : static_cast<Entity*>(m.one<btnParental>());
    ASSERT_TRUE(first && other);
    // One gate for the caller, with its success handler; closed as failed
    // so the menu can be pressed again.
    const auto expect_one_gate_for = [&m](const Entity& caller) {
      EXPECT_EQ(m.world().count(m.world().types().idOf<captcha>()), 1);
      captcha* gate = m.one<captcha>();
      ASSERT_NE(gate, nullptr);
      // The gate keeps the caller's id and a handler number for success; the test of the passed
      // gate below runs that same handler directly on the button.
      EXPECT_EQ(gate->callback.target, caller.id());
      EXPECT_EQ(gate->callback.handler, kAfterParentalGate);
      gate->runUser(kGateFail);
    };
    m.clearTrace();
    m.tap(first->x, first->y);
    m.tap(first->x, first->y);  // during the squeeze: reported, not activated again
    // Two taps and nine steps make eleven frames. Had the second tap started a squeeze of its own
    // on frame 2, it would have ended on frame 10, so a second gate would be there to count.
    m.s->steps(kSqueezeFrames);
    expect_one_gate_for(*first);
    m.tap(other->x, other->y);
    m.s->steps(kSqueezeFrames);
    expect_one_gate_for(*other);
    std::vector<std::string> menu_events = m.otherEvents();
    std::erase_if(menu_events, [](const std::string& doc) {
      return doc.find("main_menu") == std::string::npos;
    });
    EXPECT_EQ(menu_events, c.events);
    EXPECT_EQ(m.world().screen(), m.app().ids.rm_menu) << "the gate has not been passed";

    // The parent-corner button saves the flag before its first-action
    // report goes out; the language button reports first, as every other
    // first-time report does.
    std::vector<std::string> kinds;
    // The raw lines are walked because the order between two kinds of line matters, which a list
    // gathered under one key cannot show. Just the first two are compared: they belong to the
    // first press.
    for (const std::string& line : m.s->platform().trace().lines()) {
      const json j = json::parse(line);
      if (j.contains("file") && j["file"].get<std::string>().find("metrica") != std::string::npos)
        kinds.push_back("save");
      if (j.contains("analytics")) kinds.push_back("event");
    }
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], c.parental_first ? "save" : "event");
    EXPECT_EQ(kinds[1], c.parental_first ? "event" : "save");
  }
}

TEST(MenuTest, PassedGateLeadsEachGrownUpButtonToItsScreen) {
  const struct {
    bool parental;
    const char* target;
  } cases[] = {{true, "rm_parental"}, {false, "rm_langSel"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    Menu m;
    ASSERT_TRUE(m.reachMenu());
    Entity* b = c.parental ? static_cast<Entity*>(m.one<btnParental>())
                           : static_cast<Entity*>(m.one<lang_menu>());
    ASSERT_NE(b, nullptr);
    m.clearTrace();
    // Runs the handler a passed gate would call, with neither press nor gate, so the way to the
    // target starts at once.
    b->runUser(kAfterParentalGate);
    ASSERT_TRUE(m.stepTo(m.world().screens().find(c.target)));
    EXPECT_EQ(m.screensStarted(), (std::vector<std::string>{"rm_free_res", c.target}));
  }
}

TEST(MenuTest, LanguageButtonShowsTheCurrentLanguagesFlag) {
  const struct {
    const char* code;
    bool drawn;  // false: no such flag, the gear stands in
  } cases[] = {{"en", true}, {"de", true}, {"zh", true}, {"XX", false}, {"../x", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Menu m;
    m.g().current_mod = c.code;
    ASSERT_TRUE(m.reachMenu());
    lang_menu* lang = m.one<lang_menu>();
    ASSERT_NE(lang, nullptr);
    // The two checks work together: the button shows the cached sprite in every case, and for a
    // code without a flag that cached sprite is the gear itself.
    EXPECT_EQ(lang->image, cached_sprite(m.app(), "spr_lang_menu"));
    EXPECT_EQ(lang->image != m.g().spr_gear, c.drawn);
  }
}

// --------------------------------------------------------------- background

TEST(MenuTest, BackgroundFollowsTheScreenAndKeepsItOnOthers) {
  constexpr std::string_view kMenuFile = "background/main_menu_background.png";
  Menu m;
  ASSERT_TRUE(m.reachMenu());
  // The same entity is read after every screen change below: bg lives on across screens and swaps
  // its image.
  bg* b = m.one<bg>();
  ASSERT_NE(b, nullptr);
  const Ids& ids = m.app().ids;
  const ImageId menu = b->image;
  EXPECT_EQ(b->loaded_path(), kMenuFile);
  ASSERT_TRUE(m.world().images().exists(menu));

  // file: what bg holds after the step ("" for the language screen's cached
  // one); kept: the image of the step before stays, else that one is freed
  // unless the cache owns it.
  const struct {
    // Each row starts from the state the previous one left, so the order matters: rm_menu after
    // rm_parental keeps the image because both use the menu file, but after rm_langSel it has to
    // load it again.
    ScreenId screen;
    std::string_view file;
    bool kept;
  } steps[] = {
      {ids.firstRoom, "background/first_room_background.png", false},
      {ids.rm_free_res, "background/first_room_background.png", true},
      {ids.secondRoom, "background/second_room_background.png", false},
      {ids.thirdRoom, "background/third_room_background.png", false},
      {ids.rm_age_input, "background/third_room_background.png", true},
      {ids.rm_parental, kMenuFile, false},
      {ids.rm_menu, kMenuFile, true},
      {ids.rm_langSel, "", false},
      {ids.rm_menu, kMenuFile, false},
  };
  ImageId before = menu;
  bool before_cached = false;
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(m.app().screenName(step.screen)));
    m.enter(step.screen);
    EXPECT_TRUE(m.world().images().exists(b->image));
    EXPECT_NE(b->image, m.g().spr_gear);
    EXPECT_EQ(b->loaded_path(), step.file);
    if (step.file.empty()) {
      EXPECT_EQ(b->image, cached_sprite(m.app(), "spr_bg1"));
    }
    EXPECT_EQ(b->image == before, step.kept);
    if (!step.kept) {
      // The replaced image must be gone, or each visit would leave one more in memory. The
      // exception is leaving rm_langSel: its picture belongs to the cache, so before_cached is
      // true and it must still exist.
      EXPECT_EQ(m.world().images().exists(before), before_cached);
    }
    before = b->image;
    before_cached = step.file.empty();
  }
  EXPECT_FALSE(m.world().images().exists(menu)) << "read again, not kept for the run";
}

TEST(MenuTest, BackKeyOnTheMenuOpensTheExitDialogUnlessAButtonIsFrozen) {
  Menu m;
  ASSERT_TRUE(m.reachMenu());
  World& w = m.app().world;
  const auto exitDialogs = [&] {
    int n = 0;
    w.forEachOf<dlg>([&](dlg& d) { n += d.name == "exit" ? 1 : 0; });
    return n;
  };
  m.backKey();
  EXPECT_EQ(exitDialogs(), 1);
  m.backKey();
  EXPECT_EQ(w.count(w.types().idOf<dlg>()), 0) << "the dialog takes the second key and closes";
  EXPECT_EQ(w.count(w.types().idOf<screen_locker>()), 0);

  btnParental* parental = m.one<btnParental>();
  ASSERT_NE(parental, nullptr);
  m.tap(parental->x, parental->y);
  // The keys double as frame steps: eight of them after the tap run the rest of the squeeze. The
  // exit dialog must not be open afterwards, though the gate is up by then.
  for (int i = 1; i < kSqueezeFrames; ++i) m.backKey();
  EXPECT_EQ(exitDialogs(), 0) << "ignored during the squeeze";
  ASSERT_NE(m.one<captcha>(), nullptr) << "the press opened the gate";
  m.backKey();
  EXPECT_EQ(m.one<captcha>(), nullptr) << "the nearer gate takes the key first";
  EXPECT_EQ(exitDialogs(), 0);
  m.backKey();
  EXPECT_EQ(exitDialogs(), 1);

  m.enter(m.app().ids.firstRoom);
  m.backKey();
  EXPECT_EQ(exitDialogs(), 0) << "only the menu asks";
}

TEST(MenuTest, StretchedBackgroundCoversTheRectangleWhateverItsOrigin) {
  // In the wide view the scales are 1277.78 / 1440 = 0.887 and 575 / 800 = 0.71875. The drawing
  // position is where the image's origin lands, so a centred origin moves it by 720 / 1440 *
  // 1277.78 = 638.89 and 400 * 0.71875 = 287.5. An image without pixels gets zero scales, as there
  // is no size to divide by.
  const struct {
    const char* name;
    int w, h;
    float ox, oy;
    float x, y, xscale, yscale;  // expected
  } cases[] = {
      {"top-left origin", 1440, 800, 0, 0, -126.89f, 0, 1277.78f / 1440, 575.f / 800},
      {"centred origin", 1440, 800, 720, 400, -126.89f + 638.89f, 287.5f, 1277.78f / 1440,
       575.f / 800},
      {"no pixels", 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDesc desc;
    desc.width = c.w;
    desc.height = c.h;
    desc.origin_x = c.ox;
    desc.origin_y = c.oy;
    const ImageDraw d = stretched_draw(7, desc, -126.89f, 0, 1277.78f, 575);
    EXPECT_EQ(d.image, 7);
    EXPECT_NEAR(d.x, c.x, 0.01f);
    EXPECT_NEAR(d.y, c.y, 0.01f);
    EXPECT_NEAR(d.xscale, c.xscale, 1e-5f);
    EXPECT_NEAR(d.yscale, c.yscale, 1e-5f);
  }
}

// The view rectangles are those setup_view makes for each window shape.
TEST(MenuTest, BackgroundKeepsItsOwnSizeWhereverItCoversTheView) {
  // The image is centred on the 1024 x 575 screen: (1024 - 1440) / 2 = -208 and (575 - 800) / 2 =
  // -112.5. It spans -208 to 1232 and -112.5 to 687.5, which covers the first three views, so they
  // share one draw and the picture stays put. The last image is 575 high against a view of 768, so
  // it is stretched over the view instead, by 768 / 575 = 1.336 vertically.
  const struct {
    const char* name;
    int w, h;                    // image
    float vx, vy, vw, vh;        // visible view
    float x, y, xscale, yscale;  // expected, top-left origin
  } cases[] = {
      {"1024x575", 1440, 800, 0, 0, 1024, 575, -208, -112.5f, 1, 1},
      {"2400x1080, widest", 1440, 800, -208, 0, 1440, 575, -208, -112.5f, 1, 1},
      {"1024x768, tablet", 1440, 800, 0, -96.5f, 1024, 768, -208, -112.5f, 1, 1},
      {"too small: stretched", 1024, 575, 0, -96.5f, 1024, 768, 0, -96.5f, 1, 768.f / 575},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDesc desc;
    desc.width = c.w;
    desc.height = c.h;
    const ImageDraw d = background_draw(7, desc, 1024, 575, c.vx, c.vy, c.vw, c.vh);
    EXPECT_NEAR(d.x, c.x, 0.01f);
    EXPECT_NEAR(d.y, c.y, 0.01f);
    EXPECT_NEAR(d.xscale, c.xscale, 1e-5f);
    EXPECT_NEAR(d.yscale, c.yscale, 1e-5f);
  }
}

}  // namespace
}  // namespace tt::game
