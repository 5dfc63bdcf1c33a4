// The parent corner: its switches, its store buttons, its layout and its
// ways back; and the general back button on the language screen.
#include "game/menus/parent_corner.h"
#include "game/lang/lang_control.h"
#include "game/menus/parental_gate.h"
#include "game/ui/btn_back.h"
#include "game/ui/dlg.h"
#include "game/ui/text_table.h"
#include "tests/support/boot.h"
#include "tests/support/grown_ups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tt::game {
namespace {

using nlohmann::json;
using testing::GrownUps;

// Builds the whole event text, because the tests compare events as strings: action("music") gives
// {"parent_corner":{"action":"music"}}. Nothing is escaped, so `what` must not contain quotes or
// backslashes.
std::string action(std::string_view what) {
  return std::string(R"({"parent_corner":{"action":")").append(what).append(R"("}})");
}

// Sounds started since the trace was last cleared, by name.
int plays(GrownUps& m, std::string_view sound) {
  // Indexing a const json needs the key to be there, so this relies on trace("sound_play") handing
  // back only lines that carry it.
  int n = 0;
  for (const json& j : m.trace("sound_play")) n += j["sound_play"] == sound ? 1 : 0;
  return n;
}

// Goes to the room directly instead of solving the gate. The tests assert the result, since the
// entities they look up next exist only once the corner is the current screen.
bool enterCorner(GrownUps& m) {
  return m.ready() && testing::moveTo(m.session(), m.app().ids.rm_parental);
}

// The rows are one continuous run on a single game, so each starts from the switches the row
// before left: sound and music go 1/1, 0/0, 0/0, 1/0, 1/1, 1/0. Moving or removing a row changes
// what the later ones must expect.
TEST(ParentCornerTest, SwitchesFollowEachPressWithTheirEventsTheSavedSettingsAndTheMusic) {
  enum Press { kSound, kMusic };
  const struct {
    const char* name;
    Press press;
    // The whole list is compared, so an extra event fails as well as a missing one. Switching the
    // sound off while music is on reports the music first, then the sound button.
    std::vector<std::string> events;  // in order
    int sound, music;                 // the switches (and their frames) after the press
    bool saved;                       // setting.json written
    // Follows the sound switch as it was before the press: switching the sound off still clicks,
    // switching it back on is silent.
    bool click;                       // the press sound played
    // The first is a start traced during this press, the second the mixer's state after it.
    // Checking both tells a track that was started from one that merely kept playing.
    bool music_starts, music_plays;
  } steps[] = {
      {"both on, sound pressed: music off first",
       kSound,
       {action("music"), action("btn_sound")},
       0,
       0,
       true,
       true,
       false,
       false},
      {"sound off, music pressed: nothing", kMusic, {}, 0, 0, false, false, false, false},
      {"sound off, sound pressed: music stays off",
       kSound,
       {action("btn_sound")},
       1,
       0,
       true,
       false,
       false,
       false},
      {"music off, music pressed: it starts",
       kMusic,
       {action("music")},
       1,
       1,
       true,
       true,
       true,
       true},
      {"music on, music pressed: it stops",
       kMusic,
       {action("music")},
       1,
       0,
       true,
       true,
       false,
       false},
  };
  GrownUps m;
  ASSERT_TRUE(enterCorner(m));
  btnSound* sound = m.one<btnSound>();
  btnMusic* music = m.one<btnMusic>();
  ASSERT_TRUE(sound && music);
  EXPECT_EQ(sound->frameIndex(), kSwitchOn);
  EXPECT_EQ(music->frameIndex(), kSwitchOn);
  // Without this, the first row's expectation that the music has stopped would also hold for music
  // that never played.
  ASSERT_TRUE(m.platform().mixer().isSoundPlaying(m.g().menu_snd)) << "the corner's music";
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // Events, file writes and sound starts are all read from the trace, so it has to hold this
    // press alone.
    m.clearTrace();
    // The two buttons have different types, so one side is cast to Entity& to give the conditional
    // a common type.
    m.press(step.press == kSound ? static_cast<Entity&>(*sound) : *music);
    EXPECT_EQ(m.otherEvents(), step.events);
    EXPECT_EQ(m.g().sound, step.sound);
    EXPECT_EQ(m.g().music, step.music);
    // The frame number doubles as the switch value, 0 for off and 1 for on, so the same column
    // checks both the setting and the picture.
    EXPECT_EQ(sound->frameIndex(), step.sound);
    EXPECT_EQ(music->frameIndex(), step.music);
    EXPECT_EQ(m.trace("file").empty(), !step.saved);
    // Read after every press, even one that writes nothing: the second row must still find the 0/0
    // saved by the first. The default of -1 matches no switch value, so a missing key fails.
    const json saved = m.savedSettings();
    EXPECT_EQ(saved.value("sound", -1.0), step.sound);
    EXPECT_EQ(saved.value("music", -1.0), step.music);
    EXPECT_EQ(plays(m, "fx_button"), step.click ? 1 : 0);
    EXPECT_EQ(plays(m, "menu_snd"), step.music_starts ? 1 : 0);
    EXPECT_EQ(m.platform().mixer().isSoundPlaying(m.g().menu_snd), step.music_plays);
  }
}

// Offline, a press opens the no_inet dialog and leaves no trace of having worked: no page, no
// event and no rate mark. Online, it opens one page and reports one event, and only the rate
// button sets the mark.
TEST(ParentCornerTest, StoreButtonsNeedTheNetworkThenOpenTheirPage) {
  const struct {
    const char* name;
    bool online, rate;
    SystemKind system;
    const char* url;  // nullptr: the no-network dialog instead
  } cases[] = {
      {"rate offline", false, true, SystemKind::kWindows, nullptr},
      {"other apps offline", false, false, SystemKind::kAndroid, nullptr},
      {"rate online", true, true, SystemKind::kIos, "market://details?id=org.tinytunes.game"},
      {"other apps online, Android", true, false, SystemKind::kAndroid,
       "https://play.google.com/store/apps/developer?id=Tinytunes"},
      {"other apps online, iOS", true, false, SystemKind::kIos,
       "https://apps.apple.com/developer/tinytunes/id0000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new game for each case, because a successful rate press sets "rate" to 1 and the cases
    // after it expect it unset.
    GrownUps m(1024, 575, 1, c.online, c.system);
    ASSERT_TRUE(enterCorner(m));
    Entity* b = c.rate ? static_cast<Entity*>(m.one<rate_it>()) : m.one<btnOther>();
    ASSERT_NE(b, nullptr);
    m.clearTrace();
    m.press(*b);
    std::vector<std::string> urls;
    for (const json& j : m.trace("url")) urls.push_back(j["url"]);
    // This is the setting in memory; the saved copy is checked separately at the end of the online
    // path.
    const bool rated = getNumber(m.g().setting, "rate") == 1;
    if (!c.url) {
      const dlg* d = m.one<dlg>();
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->name, "no_inet");
      EXPECT_TRUE(urls.empty());
      EXPECT_TRUE(m.otherEvents().empty());
      EXPECT_FALSE(rated);
      continue;
    }
    EXPECT_EQ(m.count<dlg>(), 0);
    EXPECT_EQ(urls, std::vector<std::string>{c.url});
    EXPECT_EQ(m.otherEvents(),
              std::vector<std::string>{action(c.rate ? "btn_rate_us" : "btn_other_game")});
    EXPECT_EQ(rated, c.rate);
    // With -1 as the default, the key must be in the saved file even after the other-apps button,
    // where it has to be 0 and not just absent.
    EXPECT_EQ(m.savedSettings().value("rate", -1.0), c.rate ? 1 : 0);
  }
}

// The privacy policy and the terms of use, in the corner's own language,
// open at once: the gate was solved to come here. No event of their own.
TEST(ParentCornerTest, PrivacyAndTermsLinksOpenTheirPagesAtOnce) {
  // Only the privacy address depends on the system; the terms address is the same for both.
  const struct {
    SystemKind system;
    std::vector<std::string> urls;  // privacy, then terms
  } cases[] = {
      {SystemKind::kAndroid,
       {"https://tinytunes.example/privacy", "https://tinytunes.example/terms"}},
      {SystemKind::kIos,
       {"https://tinytunes.example/privacy-ios", "https://tinytunes.example/terms"}},
  };
  for (const auto& c : cases) {
    GrownUps m(1024, 575, 1, true, c.system);
    ASSERT_TRUE(enterCorner(m));
    std::vector<corner_link*> links;
    // The list takes the world's own order. The image checks below pin it to privacy first, then
    // terms, which the order of the expected addresses depends on.
    m.world().forEachOf<corner_link>([&](corner_link& l) { links.push_back(&l); });
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->image, m.g().spr_text[kSlotPrivacyLink]);
    EXPECT_EQ(links[1]->image, m.g().spr_text[kSlotTermsLink]);
    m.clearTrace();
    std::vector<std::string> urls;
    for (corner_link* l : links) {
      m.press(*l);
      // The trace keeps growing until cleared, so without the clear after each press the privacy
      // address would be collected again along with the terms.
      for (const json& j : m.trace("url")) urls.push_back(j["url"]);
      m.clearTrace();
    }
    EXPECT_EQ(urls, c.urls);
    EXPECT_TRUE(m.otherEvents().empty());
    EXPECT_EQ(m.count<captcha>(), 0);
  }
}

TEST(ParentCornerTest, StoreButtonsShowTheirSharedLabels) {
  GrownUps m;
  ASSERT_TRUE(enterCorner(m));
  ASSERT_GT(m.g().spr_text.size(), kRateUsTextSlot);
  EXPECT_EQ(m.one<rate_it>()->spr, m.g().spr_text[kRateUsTextSlot]);
  EXPECT_EQ(m.one<btnOther>()->spr, m.g().spr_text[kOtherGamesTextSlot]);
  // Equal ids prove little if both are invalid, so the images behind them must exist too.
  EXPECT_TRUE(m.world().images().exists(m.one<rate_it>()->spr));
  EXPECT_TRUE(m.world().images().exists(m.one<btnOther>()->spr));
}

// The expected shifts are half of what the screen has beyond 1024x575. At 2400x1080, scaled to a
// height of 575, the width is 2400 * 575 / 1080 = 1277.778, so (1277.778 - 1024) / 2 = 126.889 to
// the left. At 1024x768 it is (768 - 575) / 2 = 96.5 upwards.
TEST(ParentCornerTest, HomeAnchorsToItsCornerWhileTheControlsKeepTheMiddle) {
  const struct {
    int w, h;
    float dx, dy;  // how far the home button moves from its reference spot
  } cases[] = {{1024, 575, 0, 0}, {2400, 1080, -126.889f, 0}, {1024, 768, 0, -96.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    GrownUps m(c.w, c.h);
    ASSERT_TRUE(enterCorner(m));
    const btnBackParental* home = m.one<btnBackParental>();
    ASSERT_NE(home, nullptr);
    // The tolerance covers the rounded shift in the table. The controls below are compared
    // exactly, as they must not move at all.
    EXPECT_NEAR(home->x, kCornerHomeSpot.x + c.dx, 0.01f);
    EXPECT_NEAR(home->y, kCornerHomeSpot.y + c.dy, 0.01f);
    const std::pair<const Entity*, CornerSpot> controls[] = {{m.one<btnSound>(), kCornerSoundSpot},
                                                             {m.one<btnMusic>(), kCornerMusicSpot},
                                                             {m.one<rate_it>(), kCornerRateSpot},
                                                             {m.one<btnOther>(), kCornerOtherSpot}};
    for (const auto& [e, spot] : controls) {
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->x, spot.x);
      EXPECT_EQ(e->y, spot.y);
    }
  }
}

TEST(ParentCornerTest, EntryReportsTheFirstVisitWithTheRunNumberOnce) {
  constexpr const char* kFirst = R"({"parent_corner":{"first_enter":"1"}})";
  constexpr const char* kEnter = R"({"parent_corner":"enter"})";
  GrownUps m;
  ASSERT_TRUE(m.ready());
  // The "1" in the first-visit event is this run number, so the expected text holds only for a
  // first run.
  ASSERT_EQ(m.g().run_count, 1);
  // Two visits in the same game: the first reports both events in this order, the second only the
  // plain entry.
  for (const auto& expected :
       {std::vector<std::string>{kFirst, kEnter}, std::vector<std::string>{kEnter}}) {
    m.clearTrace();
    ASSERT_TRUE(testing::moveTo(m.session(), m.app().ids.rm_parental));
    EXPECT_EQ(m.otherEvents(), expected);
    // Back to the menu, so that the next pass enters the corner anew. The clear at the top of the
    // loop drops whatever this move reports.
    ASSERT_TRUE(testing::moveTo(m.session(), m.app().ids.rm_menu));
  }
}

TEST(ParentCornerTest, BackButtonsLeadBackAtOnceOnTheBackKey) {
  const struct {
    const char* name;
    bool corner;  // the parent corner's home, else the language screen's back button (btn_loc_back)
  } cases[] = {{"home in the corner", true}, {"back on the language screen", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GrownUps m;
    ASSERT_TRUE(m.ready());
    const Ids& ids = m.app().ids;
    ASSERT_TRUE(testing::moveTo(m.session(), c.corner ? ids.rm_parental : ids.rm_langSel));
    // Neither screen uses the general btnBack; the language screen has its own btn_loc_back.
    EXPECT_EQ(m.count<btnBack>(), 0);
    EXPECT_EQ(m.count<btn_loc_back>(), c.corner ? 0 : 1);
    m.clearTrace();
    m.backKey();
    EXPECT_EQ(plays(m, "fx_button"), 0) << "no press sound or squeeze";
    if (c.corner) {
      ASSERT_FALSE(m.otherEvents().empty());
      // Only the first event is fixed here; the assertion before it keeps front() off an empty
      // list.
      EXPECT_EQ(m.otherEvents().front(), action("btn_home"));
    }
    ASSERT_TRUE(testing::stepUntilSettledOn(m.session(), ids.rm_menu));
    std::vector<std::string> started;
    for (const json& j : m.trace("screen_start")) started.push_back(j["screen_start"]);
    // Every change of screen passes through rm_free_res, so one way back means exactly these two
    // starts. A second navigation would add more.
    EXPECT_EQ(started, (std::vector<std::string>{"rm_free_res", "rm_menu"}));
  }
}

}  // namespace
}  // namespace tt::game
