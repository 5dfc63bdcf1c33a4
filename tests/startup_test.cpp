/*
 * Drives the game from boot on a headless platform and checks the start sequence, the first-run
 * choice of language, the initial globals and view, the flags set by notifications, navigation,
 * and the small helpers. `GameRun` boots the game and then advances it one frame per `step`, with
 * room for a test to act inside the frame. Results are read from the kept trace, the globals and
 * the files saved in a temporary folder. Device events start switched off, and a test turns one on
 * by giving the frame on which it should come.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/map_storage.h"
#include "game/base/app.h"
#include "game/base/helpers.h"
#include "game/base/navigation.h"
#include "game/top/start.h"
#include "platform/common/disk_files.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace_lines.h"

namespace tt::game {
namespace {

using headless::HeadlessPlatform;
using nlohmann::json;
using platform::RunConfig;

// Frames count from 0, so 30 / 0.5 = 60 steps end on frame 59. Later moments in the tests are
// written as offsets from it.
constexpr int kSplashEnd = 59;  // 30 frames at speed 0.5 end on the 60th frame

// The entity types that must exist exactly once when the start sequence is done. On Android and
// iOS the first is there straight after boot, ahead of `appController`.
const char* const kControllers[] = {
    "age_input_controller", "appController", "soundController", "mtPool", "bg", "mediation",
    "metrica_controller",   "ipromo_control"};

// Answers pack_download with a fixed answer and records the requests.
class FakePacks final : public services::Service {
 public:
  // Keeps a reference to the caller's list, so the requests can be read from outside after the
  // platform has taken ownership of the service. The list must outlive it.
  FakePacks(json answer, std::vector<json>& requests)
      : answer_(std::move(answer)), requests_(requests) {}
  std::string_view name() const override { return "packs"; }
  json call(std::string_view call, const json& args, services::Outbox&) override {
    // Other calls get a json null and are not recorded.
    if (call != "pack_download") return nullptr;
    requests_.push_back(args);
    return answer_;
  }

 private:
  json answer_;
  std::vector<json>& requests_;
};

// Device events are off unless a test asks for them.
platform::RunConfig configFor(SystemKind system, const testing::TempDir& dir) {
  platform::RunConfig c;
  c.system = system;
  c.data_dir = dir.path();
  // A frame number asks for the event on that frame; -1 means it never comes.
  c.assets_copied_frame = -1;
  c.connection_ready_frame = -1;
  c.remote_config_frame = -1;
  return c;
}

// The game booted over a headless platform whose only service is the fake
// sound-pack service.
struct GameRun {
  // The order matters: the trace keeps lines before boot can write any, and the pack service is in
  // place before boot, since on a first run the language choice may already ask for a pack there.
  // No frame has run when this returns.
  explicit GameRun(platform::RunConfig config, json packs_answer = nullptr)
      : platform(std::move(config)) {
    platform.trace().setKeep(true);
    platform.addService(std::make_unique<FakePacks>(std::move(packs_answer), downloads));
    app = std::make_unique<App>(platform);
    app->boot();
  }
  // Runs `before` after the platform has begun the frame and before the world steps, so a
  // notification sent from it is handled in the same frame. `next` is still this frame's number
  // while `before` runs, and one past it afterwards.
  template <class F>
  void step(F&& before) {
    platform.beginFrame(next);
    before();
    app->world.step();
    ++next;
  }
  void step() {
    step([] {});
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  int count(std::string_view type) const { return app->world.count(app->world.types().find(type)); }
  // Frame of the first trace line whose `key` is `value`; -1 when none.
  int64_t frameOf(std::string_view key, std::string_view value) {
    for (const std::string& line : platform.trace().lines()) {
      const json j = json::parse(line);
      // `contains` has to come first: `[]` on a const json is undefined for a missing key.
      if (j.contains(key) && j[std::string(key)] == value) return j["frame"].get<int64_t>();
    }
    return -1;
  }
  std::vector<json> traceLines(std::string_view key) {
    return testing::traced(platform.trace(), key);
  }

  // Declared before `platform`, whose fake service refers to it. Members are destroyed in reverse
  // order, so the app goes first, then the platform with its service, then this list.
  std::vector<json> downloads;
  HeadlessPlatform platform;
  std::unique_ptr<App> app;
  uint64_t next = 0;
};

// Writes with the game's own storage secret, so the game can read the map back. Call it before
// building a `GameRun`, whose constructor already boots.
void saveMap(const testing::TempDir& dir, std::string_view name, const ValueMap& map) {
  platform::DiskFiles files(dir.path());
  MapStorage(files, storageSecret()).save(name, map);
}

// Reads through a new `DiskFiles`, so a test sees what reached the disk and not what the game
// holds in memory.
std::optional<ValueMap> loadMap(const testing::TempDir& dir, std::string_view name) {
  platform::DiskFiles files(dir.path());
  return MapStorage(files, storageSecret()).load(name);
}

// ------------------------------------------------------------ start sequence

TEST(StartupTest, WindowsLeavesForTheMenuOnFrameZeroWithoutJingle) {
  testing::TempDir dir;
  GameRun run(configFor(SystemKind::kWindows, dir));
  // Checked before the first step: on Windows boot itself creates the controllers, with no splash
  // to wait for.
  for (const char* type : kControllers) EXPECT_EQ(run.count(type), 1) << type;
  // The id is noted while the splash is still in use, so the end of the test can ask whether that
  // very image was freed.
  const ImageId splash = run.app->g.spr_splash;

  run.steps(2);
  EXPECT_EQ(run.app->screen(), run.app->ids.rm_menu);
  EXPECT_EQ(run.frameOf("screen_start", "rm_free_res"), 0);
  EXPECT_EQ(run.frameOf("screen_start", "rm_menu"), 1);
  for (const json& play : run.traceLines("sound_play"))
    EXPECT_NE(play["sound_play"], "snd_start_logo") << "no jingle on desktop builds";
  // Counted again after two changes of screen, which must neither remove a controller nor create a
  // second one.
  for (const char* type : kControllers) EXPECT_EQ(run.count(type), 1) << type;
  EXPECT_EQ(run.count("start"), 0);
  EXPECT_FALSE(run.app->world.images().exists(splash));
}

TEST(StartupTest, ControllersAppearOnceWhenSplashHasEndedAndFilesAreReady) {
  struct Case {
    const char* name;
    SystemKind system;
    int files_frame;   // -1: never
    int repeat_frame;  // a second files notification; -1: none
    int expected;      // frame the controllers appear; -1: never
  };
  // On Android the controllers wait for both the splash and the files, so the later frame decides:
  // files at 30 give 59, files at 80 give 80. iOS waits for the splash alone.
  const Case cases[] = {
      {"android, files before the splash ends", SystemKind::kAndroid, 30, -1, kSplashEnd},
      {"android, files after the splash ends", SystemKind::kAndroid, 80, -1, 80},
      {"android, files reported twice", SystemKind::kAndroid, 30, 100, kSplashEnd},
      {"android, late files reported twice", SystemKind::kAndroid, 80, 81, 80},
      {"android, files never reported", SystemKind::kAndroid, -1, -1, -1},
      {"ios, no wait for files", SystemKind::kIos, -1, -1, kSplashEnd},
  };
  // The config can name just one frame for this event, so the repeated notification is sent by
  // hand.
  const json files_ready = {{"service", "system"}, {"event", "assets_copied"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    platform::RunConfig config = configFor(c.system, dir);
    config.assets_copied_frame = c.files_frame;
    GameRun run(config);
    EXPECT_EQ(run.count("age_input_controller"), 1);
    int appeared = -1;
    for (int f = 0; f < 200; ++f) {
      run.step([&] {
        if (f == c.repeat_frame) run.platform.notify(files_ready);
      });
      // Keeps the first frame on which the controller is seen. The loop runs on to frame 199, so a
      // repeat at frame 100 that created a second set would be caught by the count below.
      if (appeared < 0 && run.count("appController") > 0) appeared = f;
      for (const char* type : kControllers) ASSERT_LE(run.count(type), 1) << type << " @" << f;
    }
    EXPECT_EQ(appeared, c.expected);
    if (c.expected < 0) {
      // Stays on the splash's last frame.
      EXPECT_EQ(run.app->screen(), run.app->ids.rm_start);
      Entity* start_entity = run.app->world.first(run.app->world.types().find("start"));
      ASSERT_NE(start_entity, nullptr);
      EXPECT_EQ(start_entity->frameIndex(), kSplashFrames - 1);
      EXPECT_EQ(run.count("mtPool"), 0);
    } else {
      for (const char* type : kControllers) EXPECT_EQ(run.count(type), 1) << type;
    }
  }
}

TEST(StartupTest, LeavesForTheMenuWhenServicesAreReadyOrTheTimeOutEnds) {
  constexpr int C = kSplashEnd;  // controllers created
  struct Case {
    const char* name;
    int connection_frame, remote_frame, remote_result;
    int leave;  // frame the navigation starts; the menu starts one frame later
  };
  // The wait has a minimum and a limit, both counted from the controllers' frame, 59. Both
  // services ready by frame 70 still leave at 59 + 91 = 150; ready at 179, they leave on the next
  // frame, 180; without both, the limit gives 239. Readiness at 237 is too late to shorten it and
  // also gives 239. Notifications at 20 and 40 come before there is a controller to hear them, and
  // a fetch with result 0 does not count as ready.
  const Case cases[] = {
      {"both ready during the wait", C + 1, C + 11, 1, C + 91},
      {"never ready", -1, -1, 1, C + 180},
      {"remote fetch failed", C + 1, C + 11, 0, C + 180},
      {"only the connection", C + 1, -1, 1, C + 180},
      {"ready before the controllers exist is not heard", 20, 40, 1, C + 180},
      {"both ready mid-time-out", C + 40, C + 120, 1, C + 121},
      {"ready with 3 frames left", C + 40, C + 177, 1, C + 178},
      {"ready with 2 frames left", C + 40, C + 178, 1, C + 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    platform::RunConfig config = configFor(SystemKind::kIos, dir);
    config.connection_ready_frame = c.connection_frame;
    config.remote_config_frame = c.remote_frame;
    config.remote_config_result = c.remote_result;
    GameRun run(config);
    // Runs frames 0 to 258, past the latest start of the menu in the table, frame 240.
    run.steps(C + 200);
    EXPECT_EQ(run.frameOf("screen_start", "rm_free_res"), c.leave);
    EXPECT_EQ(run.frameOf("screen_start", "rm_menu"), c.leave + 1);
    EXPECT_EQ(run.app->screen(), run.app->ids.rm_menu);
  }
}

TEST(StartupTest, JinglePlaysOnceEvenWithTheSoundSwitchOff) {
  testing::TempDir dir;
  ValueMap settings = {{"sound", 0.0}, {"music", 0.0}, {"lang", std::string("en")}};
  saveMap(dir, "setting.json", settings);
  // Run as iOS because the desktop start has no jingle. The settings are saved beforehand, as the
  // constructor boots the game.
  GameRun run(configFor(SystemKind::kIos, dir));
  run.steps(kSplashEnd + 1);

  ASSERT_EQ(run.app->g.sound, 0);  // the settings were read, after the jingle
  const std::vector<json> plays = run.traceLines("sound_play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0]["sound_play"], "snd_start_logo");
  EXPECT_EQ(plays[0]["frame"], 0);
  EXPECT_EQ(plays[0]["priority"], 10);
  EXPECT_EQ(plays[0]["loop"], false);
}

// ------------------------------------------------------------ first-run language

TEST(StartupTest, FirstRunChoosesTheLanguage) {
  // A json string that holds JSON text, not an object: the game gets the service's answer as text
  // and has to parse it itself.
  const json started = "{\"r\":\"start\"}";
  struct Case {
    const char* device_lang;
    bool online;
    json answer;
    const char* lang;      // chosen and saved
    const char* request;   // the pack asked for; "" = none
    const char* loc_lang;  // saved
    bool auto_lang;
  };
  // A region suffix is dropped and case is ignored, so "pt-BR" gives "pt" and "DE_at" gives "de",
  // but "deutsch" is not cut down to "de". Without a network, or with a language that has no row
  // of its own here, the game stays on "en", asks for no pack and saves "XX". Once a pack is asked
  // for, the language is kept whatever the answer; `auto_lang` is set just when the answer says
  // "start".
  const Case cases[] = {
      {"de", true, started, "de", "sound/de", "de", true},
      {"pt-BR", true, started, "pt", "sound/pt", "pt", true},
      {"ru", true, "{\"r\":\"no_space\"}", "ru", "sound/ru", "ru", false},
      {"fr", true, "not json", "fr", "sound/fr", "fr", false},
      {"zh", true, nullptr, "zh", "sound/zh", "zh", false},
      {"de", false, started, "en", "", "XX", false},
      {"ja", true, started, "en", "", "XX", false},
      {"en", true, started, "en", "", "XX", false},
      {"", true, started, "en", "", "XX", false},
      {"deutsch", true, started, "en", "", "XX", false},
      {"DE_at", true, started, "de", "sound/de", "de", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device_lang) + (c.online ? " online" : " offline"));
    testing::TempDir dir;
    platform::RunConfig config = configFor(SystemKind::kWindows, dir);
    config.device_lang = c.device_lang;
    config.online = c.online;
    // No steps are needed: on Windows the choice is made and saved during boot.
    GameRun run(config, c.answer);

    EXPECT_EQ(run.app->g.current_mod, c.lang);
    EXPECT_EQ(run.app->g.auto_lang, c.auto_lang);
    if (*c.request) {
      ASSERT_EQ(run.downloads.size(), 1u);
      EXPECT_EQ(run.downloads[0], json::array({c.request}));
    } else {
      EXPECT_TRUE(run.downloads.empty());
    }
    // A text answer must appear word for word in the debug log, and only if a pack was asked for;
    // the null answer has no text to look for.
    if (c.answer.is_string()) {
      const auto& lines = run.platform.debugLines();
      const bool logged =
          std::find(lines.begin(), lines.end(), c.answer.get<std::string>()) != lines.end();
      EXPECT_EQ(logged, *c.request != '\0');
    }
    const std::optional<ValueMap> saved = loadMap(dir, "setting.json");
    ASSERT_TRUE(saved);
    EXPECT_EQ(getText(*saved, "lang"), c.lang);
    EXPECT_EQ(getText(*saved, "loc_lang"), c.loc_lang);
  }
}

TEST(StartupTest, SecondRunKeepsTheLanguageAndDownloadsNothing) {
  testing::TempDir dir;
  platform::RunConfig config = configFor(SystemKind::kWindows, dir);
  config.device_lang = "de";
  { GameRun first(config, "{\"r\":\"start\"}"); }

  // A different device language on the second run shows that the saved "de" wins. The first run
  // was closed in its own scope, so two games never share the folder at once.
  config.device_lang = "ru";
  GameRun second(config, "{\"r\":\"start\"}");
  EXPECT_TRUE(second.downloads.empty());
  EXPECT_EQ(second.app->g.current_mod, "de");
  // A count of 2 shows that this run read what the first one saved.
  EXPECT_EQ(second.app->g.run_count, 2);
  EXPECT_FALSE(second.app->g.auto_lang);
}

TEST(StartupTest, StartupSetsTheGlobalState) {
  testing::TempDir dir;
  platform::RunConfig config = configFor(SystemKind::kWindows, dir);
  config.project_dir = "/src/tinytunes";
  config.seed = 1234;
  GameRun run(config);
  const Globals& g = run.app->g;
  EXPECT_EQ(g.ad, 1);
  EXPECT_EQ(g.room_next_, kNone);
  EXPECT_EQ(g.project_directory, "/src/tinytunes");
  // The world's next number equals the first one from a new generator with the same seed, which
  // holds only while start-up draws none itself.
  Random seeded;
  seeded.seed(1234);
  EXPECT_EQ(run.app->world.random().next(), seeded.next());
}

// The reference area at the largest scale that fits, centred, and the view
// grown around it so the frame fills the window: no bars on the splash.
TEST(StartupTest, StartViewFitsTheReferenceAreaAndFillsTheWindow) {
  struct Case {
    int win_w, win_h;
    float ref_x, ref_y, ref_w, ref_h;  // where the reference area lands, window pixels
  };
  // The scale is the smaller of the two window ratios, and the space left over is split evenly.
  // For 2400x1080 it is min(2400 / 1024, 1080 / 575) = 1.87826, so the area is 1923.34 pixels wide
  // and starts at (2400 - 1923.34) / 2 = 238.33.
  const Case cases[] = {
      {1024, 575, 0, 0, 1024, 575},        {2048, 575, 512, 0, 1024, 575},
      {1024, 1150, 0, 287.5f, 1024, 575},  {2048, 1150, 0, 0, 2048, 1150},
      {512, 575, 0, 143.75f, 512, 287.5f}, {2400, 1080, 238.33f, 0, 1923.34f, 1080},
      {1024, 768, 0, 96.5f, 1024, 575},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.win_w) + "x" + std::to_string(c.win_h));
    testing::TempDir dir;
    platform::RunConfig config = configFor(SystemKind::kIos, dir);
    config.window_w = c.win_w;
    config.window_h = c.win_h;
    GameRun run(config);
    const ViewPort& v = run.app->world.view;
    EXPECT_EQ(v.port_x, 0);
    EXPECT_EQ(v.port_y, 0);
    EXPECT_EQ(v.port_w, static_cast<float>(c.win_w));
    EXPECT_EQ(v.port_h, static_cast<float>(c.win_h));
    const float sx = v.port_w / v.w, sy = v.port_h / v.h;
    EXPECT_NEAR(sx, sy, 1e-4f) << "not stretched";
    // Maps the world's origin to window pixels: the view starts at a negative x or y where it was
    // grown, and that margin times the scale is the offset. The tolerance covers expected values
    // rounded to two decimals.
    EXPECT_NEAR((0 - v.x) * sx, c.ref_x, 0.02f);
    EXPECT_NEAR((0 - v.y) * sy, c.ref_y, 0.02f);
    EXPECT_NEAR(1024 * sx, c.ref_w, 0.02f);
    EXPECT_NEAR(575 * sy, c.ref_h, 0.02f);
    EXPECT_EQ(run.app->g.display_w, c.win_w);
    EXPECT_EQ(run.app->g.display_h, c.win_h);
  }
}

TEST(StartupTest, StartViewWithoutAWindowSizeShowsTheReferenceAreaUnscaled) {
  testing::TempDir dir;
  RunConfig config = configFor(SystemKind::kIos, dir);
  // Fitting to a window of zero size would give a scale of 0. View and port both take the
  // reference size instead, which makes the scale 1.
  config.window_w = 0;
  config.window_h = 0;
  GameRun run(config);
  const ViewPort& v = run.app->world.view;
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 0);
  EXPECT_EQ(v.w, 1024);
  EXPECT_EQ(v.h, 575);
  EXPECT_EQ(v.port_w, 1024);
  EXPECT_EQ(v.port_h, 575);
}

// ------------------------------------------------------------ app controller

TEST(AppControllerTest, ReadinessNotificationsSetTheFlags) {
  struct Case {
    const char* name;
    json note;
    bool initialize, remote_init;
  };
  // The fetch flag needs a numeric result of 1: a missing result, 0 or the text "1" leaves it
  // false. Notes of the wrong shape must be passed over without setting either flag.
  const Case cases[] = {
      {"connection ready", {{"service", "connection"}, {"event", "ready"}}, true, false},
      {"fetched", {{"service", "remote_config"}, {"event", "fetched"}, {"result", 1}}, false, true},
      {"fetch failed",
       {{"service", "remote_config"}, {"event", "fetched"}, {"result", 0}},
       false,
       false},
      {"fetch without result", {{"service", "remote_config"}, {"event", "fetched"}}, false, false},
      {"result as text",
       {{"service", "remote_config"}, {"event", "fetched"}, {"result", "1"}},
       false,
       false},
      {"not an object", json::array({"connection", "ready"}), false, false},
      {"service not text", {{"service", 5}, {"event", "ready"}}, false, false},
      {"update without event", {{"service", "update"}}, false, false},
      {"update with a number", {{"service", "update"}, {"event", 3}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    GameRun run(configFor(SystemKind::kWindows, dir));
    // One frame is enough, as on Windows the controller that listens exists from boot.
    run.step([&] { run.platform.notify(c.note); });
    EXPECT_EQ(run.app->g.initialize, c.initialize);
    EXPECT_EQ(run.app->g.remote_init, c.remote_init);
  }
}

TEST(AppControllerTest, OnlyAndroidPassesTheRobotoFontToTheTextExtensionAtCreation) {
  const struct {
    SystemKind system;
    size_t calls;
  } cases[] = {{SystemKind::kAndroid, 1}, {SystemKind::kIos, 0}, {SystemKind::kWindows, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(systemName(c.system));
    testing::TempDir dir;
    platform::RunConfig config = configFor(c.system, dir);
    // Files reported on frame 0 leave only the splash for Android to wait for. iOS and Windows do
    // not need them.
    config.assets_copied_frame = 0;
    GameRun run(config);
    while (run.count("appController") == 0 && run.next < 200) run.step();
    // `next` is already one past the frame that created the controller. On Windows no step was
    // needed and this is -1, but it is not used there, since no call is expected.
    const int64_t created = static_cast<int64_t>(run.next) - 1;
    // Runs on for 60 frames so that a repeated call would show up in the count.
    run.steps(60);
    std::vector<json> fonts;
    for (json& line : run.traceLines("service"))
      if (line["service"] == "text") fonts.push_back(std::move(line));
    ASSERT_EQ(fonts.size(), c.calls);
    if (c.calls == 0) continue;
    EXPECT_EQ(fonts[0]["frame"], created);
    EXPECT_EQ(fonts[0]["call"], "set_font");
    EXPECT_EQ(fonts[0]["args"], json::array({"Roboto"}));
  }
}

TEST(AppControllerTest, RemembersTheLastScreenLeftExceptTheFreeingScreen) {
  testing::TempDir dir;
  GameRun run(configFor(SystemKind::kWindows, dir));
  App& app = *run.app;
  EXPECT_EQ(app.g.room_pre, kNone);
  // A change of screen takes two frames, the first on rm_free_res. `room_pre` must skip that one,
  // or each screen would seem to have been reached from it.
  run.step();  // rm_start -> rm_free_res
  EXPECT_EQ(app.g.room_pre, app.ids.rm_start);
  run.step();  // -> rm_menu
  EXPECT_EQ(app.g.room_pre, app.ids.rm_start);
  room_goto_ext(app, app.ids.firstRoom, 0, true);
  run.step();
  EXPECT_EQ(app.screen(), app.ids.rm_free_res);
  EXPECT_EQ(app.g.room_pre, app.ids.rm_menu);
  run.step();
  EXPECT_EQ(app.screen(), app.ids.firstRoom);
  EXPECT_EQ(app.g.room_pre, app.ids.rm_menu);
}

TEST(NavigationTest, UnknownTargetWritesOneDebugLineAndStays) {
  testing::TempDir dir;
  GameRun run(configFor(SystemKind::kWindows, dir));
  run.steps(2);
  for (const ScreenId target : {kNone, 999}) {
    const size_t before = run.platform.debugLines().size();
    room_goto_ext(*run.app, target, 0, true);
    // One line per refused request, and nothing left pending that a later step could carry out.
    EXPECT_EQ(run.platform.debugLines().size(), before + 1);
    EXPECT_EQ(run.app->world.pendingScreen(), kNone);
  }
  run.step();
  EXPECT_EQ(run.app->screen(), run.app->ids.rm_menu);
}

// ------------------------------------------------------------ helpers

class HelpersTest : public ::testing::Test {
 protected:
  // The app is built but not booted, so the logs hold only what a test writes. `dir_` must be
  // declared first, because its path goes into the platform's config.
  HelpersTest() : platform_(configFor(SystemKind::kWindows, dir_)), app_(platform_) {}
  testing::TempDir dir_;
  HeadlessPlatform platform_;
  App app_;
};

TEST_F(HelpersTest, DlogWritesEachValueAsOneLineToBothLogs) {
  // Whole doubles print without a fraction, so 2.0 gives "2", and a json value prints as compact
  // text.
  dlog(app_, 5, 2.0, 0.5, -3.25, 1e20, true, false, "text", std::string("string"),
       json{{"r", "start"}}, size_t{7});
  const std::vector<std::string> expected = {"5",    "2",     "0.5",  "-3.25",  "1e+20",
                                             "true", "false", "text", "string", "{\"r\":\"start\"}",
                                             "7"};
  EXPECT_EQ(platform_.debugLines(), expected);
  EXPECT_EQ(platform_.crashLogLines(), expected);
}

TEST_F(HelpersTest, EqualsToOneof) {
  const char a[] = "ab";
  const char b[] = "ab";  // another array with the same text
  EXPECT_TRUE(equals_to_oneof(3, 1, 2, 3));
  EXPECT_FALSE(equals_to_oneof(4, 1, 2, 3));
  EXPECT_FALSE(equals_to_oneof(3));
  EXPECT_TRUE(equals_to_oneof(2.0, 1, 2));
  // The casts leave two plain pointers to different addresses, so this holds only if the text is
  // compared and not the pointers.
  EXPECT_TRUE(equals_to_oneof(static_cast<const char*>(a), "x", static_cast<const char*>(b)));
  EXPECT_TRUE(equals_to_oneof(std::string("de"), "en", "de"));
  EXPECT_FALSE(equals_to_oneof(std::string("XX"), "en", "de"));
}

TEST_F(HelpersTest, FRealReadsDigitsIgnoringBlanks) {
  struct Case {
    const char* text;
    double expected;
  };
  // Blanks are dropped wherever they stand, then a leading number is read: " 3 4 " becomes 34 and
  // "12abc" gives 12, but "x12" gives 0. Overflow, as in "1e999", and "nan5" also give 0 and not
  // an infinity or a NaN.
  const Case cases[] = {
      {"", 0},       {"abc", 0}, {"   ", 0},   {"0 12", 12},   {"12", 12},
      {" 3 4 ", 34}, {"007", 7}, {"1.5", 1.5}, {"-2", -2},     {"+2", 2},
      {"12abc", 12}, {"x12", 0}, {"1e999", 0}, {"\t4\n2", 42}, {"nan5", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(f_real(c.text), c.expected) << '"' << c.text << '"';
}

TEST_F(HelpersTest, SpriteDeleteSafeFreesOnceAndIgnoresTheRest) {
  ImageDesc desc;
  desc.width = desc.height = 4;
  const ImageId image = app_.world.images().add(desc);
  const size_t live = app_.world.images().liveCount();
  sprite_delete_safe(app_, image);
  EXPECT_FALSE(app_.world.images().exists(image));
  sprite_delete_safe(app_, image);
  sprite_delete_safe(app_, kNoImage);
  // Exactly one image fewer after three calls: the repeated delete and the one for `kNoImage` must
  // not free anything else.
  EXPECT_EQ(app_.world.images().liveCount(), live - 1);
}

TEST_F(HelpersTest, CreateEntityUsesDepthMinusOne) {
  Entity* e = create_entity(app_, 3, 4, app_.world.types().find("bg"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->xstart, 3);
  EXPECT_EQ(e->ystart, 4);
  // Without a valid type there is no entity, so callers can get a null pointer back.
  EXPECT_EQ(create_entity(app_, 0, 0, kNone), nullptr);
  Entity* plain = create_entity(app_, 0, 0, app_.world.types().find("mtPool"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->depth, -1);
}

}  // namespace
}  // namespace tt::game
