// The language screen on the headless platform: the tiles it builds from
// what the pack service lists and holds, offline greying, a download with
// its bar through the packs stand-in, an error, and leaving during one.
#include "app/headless_session.h"
#include "game/base/image_cache.h"
#include "game/base/settings.h"
#include "game/lang/fsnd.h"
#include "game/lang/lang_control.h"
#include "game/ui/dlg.h"
#include "platform/services/service.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tt::game {
namespace {

using app::Session;
using headless::HeadlessPlatform;
using nlohmann::json;
using platform::RunConfig;

constexpr int kSqueezeFrames = 9;  // press to activate

// A pack service with a listing and a set of packs on the device of the
// test's choosing; downloads always start.
class FakePacks final : public services::Service {
 public:
  // `listed` holds bare codes such as "de", while `ready` holds whole pack paths such as
  // "sound/de". The "sound/" prefix is put on only when a listed code is handed out.
  FakePacks(std::vector<std::string> listed, std::set<std::string, std::less<>> ready)
      : listed_(std::move(listed)), ready_(std::move(ready)) {}
  std::string_view name() const override { return "packs"; }
  // Answers straight from the two containers and leaves the outbox unused, so a download started
  // here sends no progress and no end by itself. A call it does not know gets a null result.
  json call(std::string_view call, const json& args, services::Outbox&) override {
    if (call == "pack_find_first") next_ = 0;
    // A first call rewinds the cursor and then shares this return with the next call. With {"de",
    // "fr"} the answers run "sound/de", "sound/fr", then "" to mark the end of the list.
    if (call == "pack_find_first" || call == "pack_find_next")
      return next_ < listed_.size() ? "sound/" + listed_[next_++] : "";
    if (call == "pack_check")
      return ready_.contains(args.at(0).get<std::string>()) ? R"({"r":"ready"})"
                                                            : R"({"r":"none"})";
    if (call == "pack_download") return R"({"r":"start"})";
    return nullptr;
  }
  // What the service lists from now on.
  void list(std::vector<std::string> listed) { listed_ = std::move(listed); }

 private:
  std::vector<std::string> listed_;
  std::set<std::string, std::less<>> ready_;
  // Shared by the two find calls. list() does not touch it, so a replaced listing is read from its
  // start only after another pack_find_first.
  size_t next_ = 0;
};

// Each test calls start() before anything else, since there is no session until then, and enter()
// once the state that the tiles are built from is in place.
class LangScreenTest : public ::testing::Test {
 protected:
  // Boots to the menu and stops there, so a test can still set globals, settings and the network
  // before enter(). Without an argument the session keeps its own pack service.
  void start(std::unique_ptr<services::Service> packs = nullptr) {
    // The old session goes before the next one is built on the same data folder; a test that calls
    // start() once per case relies on this.
    s_.reset();
    RunConfig c;
    c.data_dir = dir_.path();
    s_ = std::make_unique<Session>(c);
    // Switched on before the boot, so the counts taken from the trace later cover the whole
    // session and not just the language screen.
    s_->platform().trace().setKeep(true);
    if (packs) s_->platform().addService(std::move(packs));
    ASSERT_TRUE(testing::bootToMenu(*s_));
  }
  void enter() { ASSERT_TRUE(testing::moveTo(*s_, app().ids.rm_langSel)); }
  App& app() { return s_->app(); }
  World& world() { return s_->world(); }

  // Gives the live entities in the order the world walks them, which the tests compare with the
  // tile order. The pointers are plain ones: take them afresh after steps that may remove or
  // rebuild the tiles.
  template <class T>
  std::vector<T*> all() {
    std::vector<T*> out;
    world().forEach(world().types().idOf<T>(),
                    [&](Entity& e) { out.push_back(&static_cast<T&>(e)); });
    return out;
  }
  lang_control& control() {
    const auto c = all<lang_control>();
    return testing::existing(c.empty() ? nullptr : c.front(), "lang_control");
  }
  // Null when no tile carries the code, which is also the case while a download has cleared the
  // tiles away.
  btn_lang* tile(std::string_view code) {
    for (btn_lang* t : all<btn_lang>())
      if (t->locale == code) return t;
    return nullptr;
  }
  // Taps a tile and steps until its activate handler has run.
  void tap(std::string_view code) {
    const btn_lang& t = testing::existing(tile(code), "tile");
    // Copied out before a frame runs, so the tile is not read again afterwards: a tap that starts
    // a download removes the tiles.
    const float x = t.x, y = t.y;
    s_->step([&](HeadlessPlatform& p) { p.touch(0, x, y, true); });
    s_->step([&](HeadlessPlatform& p) { p.touch(0, x, y, false); });
    // Together with the press and the release this makes 11 frames for a whole tap.
    s_->steps(kSqueezeFrames);
  }
  int dialogs(std::string_view kind) {
    int n = 0;
    for (dlg* d : all<dlg>()) n += d->name == kind;
    return n;
  }
  std::vector<json> traced(std::string_view key) {
    return testing::traced(s_->platform().trace(), key);
  }
  int packCalls(std::string_view call) {
    const auto lines = traced("service");
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const json& j) {
      return j["service"] == "packs" && j["call"] == call;
    }));
  }
  // The "doc" value is searched as plain text that itself holds JSON, so callers pass a fragment
  // with its inner quotes, such as language_tap":"de, to tie the event to its value.
  bool analytics(std::string_view text) {
    for (const json& j : traced("analytics"))
      if (j.value("doc", "").find(text) != std::string::npos) return true;
    return false;
  }

  // Declared before the session, so it is destroyed after it and the folder outlasts the session
  // that uses it.
  testing::TempDir dir_{"tt-langsel"};
  std::unique_ptr<Session> s_;
};

// `sel` and `download` may both be true: the current language keeps its tick even when its pack is
// not on the device.
struct Expected {
  std::string code;
  bool sel, download, greyed;
};
// `listed` takes bare codes but `ready` takes paths. A `loc_lang` of "XX" matches none of the
// listed languages, so it makes no tile count as present.
struct TileCase {
  const char* what;
  std::vector<std::string> listed;
  std::set<std::string, std::less<>> ready;  // pack paths on the device
  std::string current, loc_lang;
  bool online;
  std::vector<Expected> tiles;  // in tile order
};

TEST_F(LangScreenTest, TilesFollowTheListingTheDeviceAndTheNetwork) {
  // In the offline case "ru" is on the device and stays usable, and "fr" needs its pack and is
  // greyed. "de" needs its pack too, but as the current language it is ticked and not greyed.
  const std::vector<TileCase> cases = {
      {"current and ready first, then English, then to download",
       {"de", "fr", "ru"},
       {"sound/de", "sound/ru"},
       "de",
       "XX",
       true,
       {{"de", true, false, false},
        {"ru", false, false, false},
        {"en", false, false, false},
        {"fr", false, true, false}}},
      {"the current language keeps its tick without its pack",
       {"de", "fr"},
       {},
       "fr",
       "XX",
       true,
       {{"fr", true, true, false}, {"en", false, false, false}, {"de", false, true, false}}},
      {"start-up's language counts as there",
       {"de", "fr"},
       {},
       "en",
       "fr",
       true,
       {{"en", true, false, false}, {"fr", false, false, false}, {"de", false, true, false}}},
      {"offline greys only what still needs a download",
       {"de", "fr", "ru"},
       {"sound/ru"},
       "de",
       "XX",
       false,
       {{"de", true, true, false},
        {"ru", false, false, false},
        {"en", false, false, false},
        {"fr", false, true, true}}},
  };
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.what);
    start(std::make_unique<FakePacks>(c.listed, c.ready));
    // Set after the boot and before enter(), because the screen works out its tiles from the
    // current language, the setting and the network state as it opens.
    app().g.current_mod = c.current;
    app().g.setting["loc_lang"] = c.loc_lang;
    s_->platform().setOnline(c.online);
    s_->platform().recordingRenderer().setKeepDraws(true);
    enter();
    s_->step();
    const std::vector<btn_lang*> tiles = all<btn_lang>();
    ASSERT_EQ(tiles.size(), c.tiles.size());
    const ImageId tick = cached_sprite(app(), "spr_sel");
    const ImageId badge = cached_sprite(app(), "spr_download");
    const ImageId no_net = cached_sprite(app(), "wifi");
    const auto& draws = s_->platform().recordingRenderer().draws();
    // Compares positions exactly, so an image drawn anywhere else does not count. The tick, the
    // badge and the no-network sign share one spot beside the flag, which is why each is looked
    // for by its image.
    const auto drawnAt = [&](ImageId image, float x, float y) {
      return std::any_of(draws.begin(), draws.end(),
                         [&](const auto& d) { return d.image == image && d.x0 == x && d.y0 == y; });
    };
    for (size_t i = 0; i < tiles.size(); ++i) {
      const btn_lang& t = *tiles[i];
      const Expected& e = c.tiles[i];
      SCOPED_TRACE(e.code);
      EXPECT_EQ(t.locale, e.code);
      EXPECT_EQ(t.x, kTileX0);  // one column from the top
      EXPECT_EQ(t.y, kTileY0 + kTileRowPitch * static_cast<float>(i));
      EXPECT_EQ(t.sel, e.sel);
      EXPECT_EQ(t.download, e.download);
      EXPECT_EQ(t.greyed(), e.greyed);
      EXPECT_EQ(drawnAt(tick, t.x + 80, t.y), e.sel);
      // The badge gives way to both other signs. A current language without its pack has `sel` and
      // `download` set and shows just the tick; a greyed one shows just the no-network sign.
      EXPECT_EQ(drawnAt(badge, t.x + 80, t.y), e.download && !e.sel && !e.greyed);
      EXPECT_EQ(drawnAt(no_net, t.x + 80, t.y), e.greyed);  // beside the flag, not over it
      // The name must not sit on the flag's centre; the next check wants it at the same x but
      // lower down.
      EXPECT_EQ(drawnAt(t.nameImage(), t.x, t.y), false);
      EXPECT_TRUE(std::any_of(draws.begin(), draws.end(), [&](const auto& d) {
        return d.image == t.nameImage() && d.x0 == t.x && d.y0 > t.y;
      })) << "its name under its flag";
    }
  }
}

TEST_F(LangScreenTest, TheStandInsLanguagesFillColumnsOfFour) {
  start();
  enter();
  const std::vector<btn_lang*> tiles = all<btn_lang>();
  ASSERT_EQ(tiles.size(), 19u);  // 18 packs and English
  EXPECT_EQ(tiles[0]->locale, "en");
  EXPECT_EQ(tiles[1]->locale, "ar");
  // Tiles fill downwards, four to a column: index 6 is column 6 / 4 = 1, row 6 % 4 = 2, and index
  // 18 is column 4, row 2, both counted from 0.
  EXPECT_EQ(tiles[6]->locale, "hi");
  EXPECT_EQ(tiles[6]->x, kTileX0 + kTileColumnPitch);
  EXPECT_EQ(tiles[6]->y, kTileY0 + 2 * kTileRowPitch);
  EXPECT_EQ(tiles[18]->x, kTileX0 + 4 * kTileColumnPitch);
  EXPECT_EQ(tiles[18]->y, kTileY0 + 2 * kTileRowPitch);
}

// The names of other scripts are drawn bigger than Latin ones to look as
// big: every name's ink still stays in its column and between its flag and
// the next row's.
TEST_F(LangScreenTest, EveryNameStaysInItsTileBetweenTheFlags) {
  start();
  s_->platform().recordingRenderer().setKeepDraws(true);
  enter();
  s_->step();
  const std::vector<btn_lang*> tiles = all<btn_lang>();
  ASSERT_EQ(tiles.size(), 19u);
  // These records carry position and scale, which are needed to work out where the ink lands; the
  // other draw list is used in this file for corner positions.
  const std::vector<ImageDraw> draws = s_->platform().recordingRenderer().imageDraws();
  for (const btn_lang* t : tiles) {
    SCOPED_TRACE(t->locale);
    const ImageDesc* flag = world().images().get(t->image);
    const ImageDesc* name = world().images().get(t->nameImage());
    ASSERT_TRUE(flag && name);
    const auto d = std::find_if(draws.begin(), draws.end(),
                                [&](const ImageDraw& i) { return i.image == t->nameImage(); });
    ASSERT_NE(d, draws.end()) << "not drawn";
    // The flag's drawn edges (its ink), above and below its centre.
    const float flag_below = (static_cast<float>(flag->box_bottom) - flag->origin_y) * t->yscale;
    const float flag_above = (flag->origin_y - static_cast<float>(flag->box_top)) * t->yscale;
    // An ink edge is the draw position plus the scaled distance from the image's origin. With x
    // 200, origin 50, box edge 10 and scale 0.5 it lies at 200 + (10 - 50) * 0.5 = 180.
    const float left = d->x + (static_cast<float>(name->box_left) - name->origin_x) * d->xscale;
    const float right = d->x + (static_cast<float>(name->box_right) - name->origin_x) * d->xscale;
    const float top = d->y + (static_cast<float>(name->box_top) - name->origin_y) * d->yscale;
    const float bottom = d->y + (static_cast<float>(name->box_bottom) - name->origin_y) * d->yscale;
    EXPECT_GE(left, t->x - kTileColumnPitch / 2);
    EXPECT_LE(right, t->x + kTileColumnPitch / 2);
    EXPECT_GE(top, t->y + flag_below) << "over its flag";
    // The next flag's reach above its centre is taken from this tile's own flag, and the bound is
    // applied to the last row of a column as well.
    EXPECT_LE(bottom, t->y + kTileRowPitch - flag_above) << "over the next row's flag";
  }
}

TEST_F(LangScreenTest, GoingOfflineGreysWithinFiveSecondsAndATapOpensNoInet) {
  start();
  enter();
  btn_lang& fr = testing::existing(tile("fr"), "fr");
  EXPECT_FALSE(fr.greyed());
  s_->platform().setOnline(false);
  s_->steps(kNetPollFrames);
  // Read through the reference taken before the network went, so the poll has to grey the existing
  // tile in place and not build a new one.
  EXPECT_TRUE(fr.greyed());
  EXPECT_FALSE(testing::existing(tile("en"), "en").greyed());
  tap("fr");
  s_->step();
  EXPECT_EQ(dialogs("no_inet"), 1);
  // Counted since the boot, so zero shows that the tap was turned away before the service was
  // asked for anything.
  EXPECT_EQ(packCalls("pack_download"), 0);
  EXPECT_EQ(app().g.current_mod, "en");
}

TEST_F(LangScreenTest, ADownloadShowsItsBarThenTheLanguageIsCurrentAndSpeaks) {
  start();
  enter();
  // The pack's own voice, as an install leaves it in the data folder.
  ASSERT_TRUE(s_->platform().files().write("sound/de/hello.ogg", "voice"));
  tap("de");
  EXPECT_TRUE(control().load);
  EXPECT_EQ(control().pending_loc, "de");
  // The tiles make room for the bar, so tile() finds nothing from here until they are rebuilt.
  EXPECT_TRUE(all<btn_lang>().empty());
  EXPECT_TRUE(analytics("language_tap\":\"de"));
  // Over the bar, in words: which language comes, and how far.
  s_->platform().recordingRenderer().setKeepDraws(true);
  s_->step();
  const ImageId status = control().statusImage();
  ASSERT_NE(world().images().get(status), nullptr);
  const auto& draws = s_->platform().recordingRenderer().draws();
  EXPECT_TRUE(std::any_of(draws.begin(), draws.end(), [&](const auto& d) {
    return d.image == status && d.x0 == kBarX && d.y0 == kBarY - kStatusRise;
  }));
  // Progress at a quarter, a half and three quarters, then the end.
  std::vector<double> fills;
  // Caps the loop at 100 frames, so a download that does not finish fails the checks below instead
  // of hanging the test.
  int frames = 0;
  while (app().g.current_mod == "en" && frames < 100) {
    s_->step();
    ++frames;
    // Leaves before the bar is read once the language has switched, so a full bar at the end is
    // not part of the expected values.
    if (app().g.current_mod != "en") break;
    // Records a value only when it changes, so the list does not depend on how many frames the bar
    // rests at each step.
    if (fills.empty() || control().fill() != fills.back()) fills.push_back(control().fill());
  }
  EXPECT_EQ(fills, (std::vector<double>{0, 0.25, 0.5, 0.75}));
  EXPECT_EQ(app().g.current_mod, "de");
  EXPECT_EQ(getText(app().g.setting, "lang"), "de");
  EXPECT_TRUE(analytics("language_success\":\"de"));
  // No key or tap is sent: the screen goes back to the menu by itself after a finished download.
  ASSERT_TRUE(testing::stepUntilSettledOn(*s_, app().ids.rm_menu));

  auto* voice = world().create<fsnd>(0, 0, 0);
  // The name has to be set before the start handler runs, as it picks the sound. "hello" with "de"
  // current must lead to the file written above.
  voice->name = "hello";
  voice->runUser(kVoiceStart);
  const auto plays = traced("sound_play");
  ASSERT_FALSE(plays.empty());
  EXPECT_EQ(plays.back()["sound_play"], "sound/de/hello.ogg");
}

// Opened before the service had its list (a slow network): English alone,
// then every listed language as soon as the list comes.
TEST_F(LangScreenTest, TheTilesFollowAListThatArrivesLate) {
  auto fake =
      std::make_unique<FakePacks>(std::vector<std::string>{}, std::set<std::string, std::less<>>{});
  // Taken before the pointer is moved away. The platform owns the service from then on, so this
  // reference is good only while the session lives.
  FakePacks& packs = *fake;
  start(std::move(fake));
  enter();
  ASSERT_EQ(all<btn_lang>().size(), 1u);
  // The listing is replaced before the notification goes out, so the screen finds the new
  // languages when it asks again.
  packs.list({"de", "fr", "ru"});
  s_->platform().notify({{"service", "packs"}, {"status", "list"}});
  s_->step();
  std::vector<std::string> shown;
  for (const btn_lang* t : all<btn_lang>()) shown.push_back(t->locale);
  // English leads as the current language. The other three have no pack on the device and keep the
  // order of the listing.
  EXPECT_EQ(shown, (std::vector<std::string>{"en", "de", "fr", "ru"}));
}

TEST_F(LangScreenTest, AnErrorBringsTheTilesBackWithNoInet) {
  start();
  enter();
  tap("de");
  // Lets the transfer get under way, so the lost network hits a running download and not the tap
  // itself.
  s_->steps(5);
  s_->platform().setOnline(false);  // the next step reports an error
  s_->steps(10);
  EXPECT_FALSE(control().load);
  EXPECT_EQ(all<btn_lang>().size(), 19u);
  EXPECT_EQ(dialogs("no_inet"), 1);
  EXPECT_EQ(app().g.current_mod, "en");
}

TEST_F(LangScreenTest, TheBackKeyDuringADownloadCancelsItAndLeaves) {
  start();
  enter();
  tap("de");
  s_->steps(15);
  s_->step([](HeadlessPlatform& p) { p.key("back"); });
  EXPECT_EQ(packCalls("pack_cancel"), 1);
  ASSERT_TRUE(testing::stepUntilSettledOn(*s_, app().ids.rm_menu));
  // Stays on the menu for a while, so that an end reported late by the cancelled transfer would
  // show up as a changed language or a success event.
  s_->steps(60);
  EXPECT_EQ(app().g.current_mod, "en");
  EXPECT_FALSE(analytics("language_success"));
}

TEST_F(LangScreenTest, ABarThatCannotBeReadStaysEmpty) {
  start();
  enter();
  tap("de");
  // 400 of 1000 gives 0.4, and 250 of 100 is held at 1. Text, a zero total and a null total each
  // give 0. Starting with 0.4 matters: the unreadable case after it must empty the bar, not leave
  // the old value standing.
  const struct {
    json total, downloaded;
    double fill;
  } cases[] = {{1000, 400, 0.4}, {1000, "lots", 0}, {0, 10, 0}, {nullptr, 10, 0}, {100, 250, 1}};
  for (const auto& c : cases) {
    // Sent inside the step so that the screen has handled the report by the time the bar is read.
    s_->step([&](HeadlessPlatform& p) {
      p.notify({{"service", "packs"},
                {"status", "download"},
                {"total_size", c.total},
                {"downloaded_size", c.downloaded}});
    });
    EXPECT_DOUBLE_EQ(control().fill(), c.fill) << c.total << " " << c.downloaded;
  }
}

}  // namespace
}  // namespace tt::game
