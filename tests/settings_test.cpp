/*
 * Tests what the game keeps on disk between starts: three maps of settings, flags and
 * update-prompt state, plus JSON structure files. Several tests build successive Game objects over
 * one temporary folder, so whatever one start hands to the next has to pass through the files.
 * get_setting comes first in such a start: it loads or creates the maps and counts the run; later
 * steps change Globals and save, and the checks compare memory with the file. The update prompt
 * test boots an App and sends it service events instead, while the closing tests exercise
 * load_struct and save_struct directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/base/app.h"
#include "game/base/settings.h"
#include "platform/common/disk_files.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/temp_dir.h"

namespace tt::game {
namespace {

using headless::HeadlessPlatform;
using nlohmann::json;
using platform::RunConfig;

// The date a fresh update map starts with, and the one "Last_ver" puts back.
const DateTime kOldDate = DateTime::fromCivil(2001, 6, 12, 10, 49, 15);

// The folder is the only thing that varies, so two Games made from the same TempDir see the same
// files.
platform::RunConfig configFor(const testing::TempDir& dir) {
  platform::RunConfig c;
  c.data_dir = dir.path();
  c.assets_copied_frame = c.connection_ready_frame = c.remote_config_frame = -1;
  return c;
}

// One start of the game over a data folder, not booted: tests run the
// routines themselves.
struct Game {
  explicit Game(const testing::TempDir& dir) : platform(configFor(dir)), app(platform) {}
  // Must stay declared before app: members are initialised in this order and app is built from
  // platform. Destruction runs the other way, so app goes first.
  HeadlessPlatform platform;
  App app;
};

// ------------------------------------------------------------ the three maps

TEST(SettingsTest, FirstStartCreatesTheThreeMaps) {
  testing::TempDir dir;
  Game game(dir);
  get_setting(game.app);

  // "run" is already 1 here because get_setting counts the current start before the map is saved.
  const ValueMap settings = {{"rate", 0.0},
                             {"music", 1.0},
                             {"sound", 1.0},
                             {"lang", std::string("XX")},
                             {"loc_lang", std::string("XX")},
                             {"run", 1.0},
                             {"tutor_puzzle", 0.0},
                             {"tutor_gas", 0.0},
                             {"tutor_action", 0.0},
                             {"tutor_wash", 0.0}};
  ValueMap metrica;
  for (const char* flag :
       {"first_enter_pc", "first_enter_lang", "first_press_lang", "first_success_lang",
        "first_enter_menu", "first_action_menu", "first_spent_menu", "first_no_inet", "first_auto"})
    metrica[flag] = false;
  const ValueMap upd = {
      {"flexible_start", 0.0}, {"immediate_start", 0.0}, {"last_showFlex", kOldDate}};

  // The files are checked as well as Globals, since defaults that existed only in memory would be
  // lost at the next start.
  EXPECT_EQ(game.app.storage.load("setting.json"), settings);
  EXPECT_EQ(game.app.storage.load("metrica.json"), metrica);
  EXPECT_EQ(game.app.storage.load("upd.map"), upd);
  const Globals& g = game.app.g;
  EXPECT_EQ(g.setting, settings);
  EXPECT_EQ(g.metrica, metrica);
  EXPECT_EQ(g.updMap, upd);
  EXPECT_EQ(g.run_count, 1);
  EXPECT_EQ(g.sound, 1);
  EXPECT_EQ(g.music, 1);
  EXPECT_EQ(g.current_mod, "XX");
  EXPECT_FALSE(g.auto_lang);
}

TEST(SettingsTest, RunCountsEveryStart) {
  testing::TempDir dir;
  for (int start = 1; start <= 10; ++start) {
    // A new Game on each pass drops all memory, so the count can only grow through the file.
    Game game(dir);
    get_setting(game.app);
    ASSERT_EQ(game.app.g.run_count, start);
  }
  // get_setting is not called on this one, so the file still shows 10 and not 11.
  Game game(dir);
  EXPECT_EQ(getNumber(*game.app.storage.load("setting.json"), "run"), 10);
}

TEST(SettingsTest, ImmediateStartIsResetAtEveryStart) {
  testing::TempDir dir;
  const DateTime shown = DateTime::fromCivil(2025, 3, 4, 5, 6, 7);
  {
    Game game(dir);
    // Saved without get_setting, so the next start finds exactly these values. The inner scope
    // ends this Game before the other one opens the folder.
    game.app.storage.save(
        "upd.map", {{"flexible_start", 3.0}, {"immediate_start", 1.0}, {"last_showFlex", shown}});
  }
  Game game(dir);
  get_setting(game.app);
  const ValueMap expected = {
      {"flexible_start", 3.0}, {"immediate_start", 0.0}, {"last_showFlex", shown}};
  EXPECT_EQ(game.app.g.updMap, expected);
  EXPECT_EQ(game.app.storage.load("upd.map"), expected);
}

TEST(SettingsTest, UnreadableSettingsFileStartsOverFromDefaults) {
  struct Case {
    const char* name;
    // Works on the raw file, beneath the storage layer that wrote it.
    std::function<void(Files&)> damage;
  };
  // The cases run from plain junk to a file that is well formed but holds the wrong map, so being
  // readable as a map is not enough to be accepted.
  const Case cases[] = {
      {"junk", [](Files& f) { f.write("setting.json", "not a map"); }},
      {"empty", [](Files& f) { f.write("setting.json", ""); }},
      {"truncated",
       [](Files& f) {
         const std::string bytes = *f.read("setting.json");
         f.write("setting.json", bytes.substr(0, bytes.size() / 2));
       }},
      {"one byte changed",
       [](Files& f) {
         std::string bytes = *f.read("setting.json");
         // Flips the lowest bit of the middle byte. The length stays the same, so only a check of
         // the content can notice it.
         bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
         f.write("setting.json", bytes);
       }},
      {"another map's file", [](Files& f) { f.write("setting.json", *f.read("metrica.json")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    // Three starts leave run at 3, sound at 0 and the language at "de". All differ from the
    // defaults, so a value that survived the damage would show up below.
    for (int start = 0; start < 3; ++start) {
      Game game(dir);
      get_setting(game.app);
      game.app.g.sound = 0;
      game.app.g.current_mod = "de";
      save_settings(game.app);
      game.app.g.metrica["first_enter_pc"] = true;
      game.app.storage.save("metrica.json", game.app.g.metrica);
    }
    Game game(dir);
    c.damage(game.platform.files());
    // Taken before get_setting, which puts a fresh map in this file's place.
    const std::optional<std::string> damaged = game.platform.files().read("setting.json");
    get_setting(game.app);
    // Kept for support to look at, the last one only.
    EXPECT_EQ(game.platform.files().read("setting.json.damaged"), damaged);
    // Counting restarts at 1; had the old map been accepted, this would be 4.
    EXPECT_EQ(game.app.g.run_count, 1);
    EXPECT_EQ(game.app.g.sound, 1);
    EXPECT_EQ(game.app.g.music, 1);
    EXPECT_EQ(game.app.g.current_mod, "XX");
    EXPECT_TRUE(getBool(game.app.g.metrica, "first_enter_pc"));  // other maps untouched
    EXPECT_EQ(getNumber(*game.app.storage.load("setting.json"), "run"), 1);
  }
}

// A file that is there but cannot be read is not damaged: the run goes on
// with defaults in memory and never overwrites it, so a later run finds the
// run count, the flags and the prompt state again.
TEST(SettingsTest, AMapThatCannotBeReadIsNeverOverwritten) {
  const struct {
    std::string_view file;
    int error;
  } cases[] = {
      {kSettingFile, EACCES},
      {kMetricaFile, EIO},
      {kUpdFile, EIO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file));
    testing::TempDir dir;
    // Builds up a state worth losing: run reaches 3, and flexible_start gains one per
    // "Flexible_close", so it reaches 3 too.
    for (int start = 0; start < 3; ++start) {
      Game game(dir);
      get_setting(game.app);
      game.app.g.metrica["first_enter_pc"] = true;
      game.app.storage.save(kMetricaFile, game.app.g.metrica);
      apply_update_outcome(game.app, "Flexible_close");
    }
    // Read through a separate DiskFiles, which the read error set below on the Game's own disk
    // does not affect.
    const std::optional<std::string> before = platform::DiskFiles(dir.path()).read(c.file);
    {
      Game game(dir);
      // Has to be set before get_setting, which is where the maps are loaded.
      game.platform.disk().setReadError(c.file, c.error);
      get_setting(game.app);
      const Globals& g = game.app.g;
      // Only the unreadable map falls back to defaults. With setting.json blocked the run counts
      // as 1, otherwise as 3 + 1 = 4; the flag and flexible_start follow the same pattern for
      // their own files.
      EXPECT_EQ(g.run_count, c.file == kSettingFile ? 1 : 4);
      EXPECT_EQ(getBool(g.metrica, "first_enter_pc"), c.file != kMetricaFile);
      EXPECT_EQ(getNumber(g.updMap, "flexible_start"), c.file == kUpdFile ? 0 : 3);
      // Every later save of that file is skipped.
      save_settings(game.app);
      game.app.storage.save(kMetricaFile, g.metrica);
      // Would set flexible_start back to 0 on disk, so an unchanged update map shows that the save
      // was really skipped.
      apply_update_outcome(game.app, "Last_ver");
      EXPECT_EQ(platform::DiskFiles(dir.path()).read(c.file), before);
      EXPECT_FALSE(platform::DiskFiles(dir.path()).exists(std::string(c.file) + ".damaged"));
      const auto& lines = game.platform.debugLines();
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(std::string(c.file) + " cannot be read (" + std::strerror(c.error)) !=
               std::string::npos;
      }));
    }
    Game later(dir);
    get_setting(later.app);
    // The blocked run left no trace in setting.json, so this start is 3 + 1 = 4. In the other
    // cases that run was saved as 4 and this one makes 5.
    EXPECT_EQ(later.app.g.run_count, c.file == kSettingFile ? 4 : 5);
    EXPECT_TRUE(getBool(later.app.g.metrica, "first_enter_pc"));
  }
}

TEST(SettingsTest, MapFromAnOlderBuildGainsTheMissingKeys) {
  testing::TempDir dir;
  {
    Game game(dir);
    game.app.storage.save("setting.json", {{"run", 4.0}, {"lang", std::string("de")}});
  }
  Game game(dir);
  get_setting(game.app);
  EXPECT_EQ(game.app.g.run_count, 5);
  EXPECT_EQ(game.app.g.current_mod, "de");
  EXPECT_EQ(game.app.g.sound, 1);
  // The -1 is a fallback that differs from the expected 0, so a key missing from the map cannot
  // pass for a default.
  EXPECT_EQ(getNumber(game.app.g.setting, "rate", -1), 0);
  EXPECT_EQ(getText(game.app.g.setting, "loc_lang"), "XX");
}

TEST(SettingsTest, SaveSettingsWritesTheSwitchesAndLanguageWithTheRestOfTheMap) {
  testing::TempDir dir;
  Game game(dir);
  get_setting(game.app);
  Globals& g = game.app.g;
  g.sound = 0;
  g.music = 0;
  g.current_mod = "ru";
  // Set in the map itself, unlike the three fields above, which save_settings has to copy in;
  // "lang" comes from current_mod.
  g.setting["loc_lang"] = std::string("ru");
  save_settings(game.app);

  const ValueMap saved = *game.app.storage.load("setting.json");
  EXPECT_EQ(getNumber(saved, "sound", -1), 0);
  EXPECT_EQ(getNumber(saved, "music", -1), 0);
  EXPECT_EQ(getText(saved, "lang"), "ru");
  EXPECT_EQ(getText(saved, "loc_lang"), "ru");
  EXPECT_EQ(getNumber(saved, "run"), 1);
}

// ------------------------------------------------------------ update prompt outcomes

TEST(SettingsTest, UpdateOutcomesChangeTheUpdateMap) {
  const DateTime shown = DateTime::fromCivil(2025, 3, 4, 5, 6, 7);
  // What the app held before the outcome, in memory; the file has defaults.
  const ValueMap before = {
      {"flexible_start", 2.0}, {"immediate_start", 0.0}, {"last_showFlex", shown}};
  const ValueMap defaults = {
      {"flexible_start", 0.0}, {"immediate_start", 0.0}, {"last_showFlex", kOldDate}};
  struct Case {
    const char* event;
    double flexible, immediate;
    bool date_is_now;  // else: unchanged, or the old date after "Last_ver"
    // When false, the change stays in memory and the file keeps its defaults.
    bool saved;
  };
  // Each row starts from flexible_start 2 and immediate_start 0. "Flexible_close" therefore gives
  // 3 with the current date, and an unknown event leaves everything as it was.
  const Case cases[] = {
      {"Immediate_close", 2, 1, false, false},
      {"Flexible_close", 3, 0, true, true},
      {"Last_ver", 0, 0, false, true},
      {"Something_else", 2, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    testing::TempDir dir;
    platform::RunConfig config = configFor(dir);
    config.system = SystemKind::kWindows;
    HeadlessPlatform platform(config);
    App app(platform);
    app.boot();  // the app controller exists from here on
    // Replaced after boot, which has filled the file with defaults. Memory and file now differ, so
    // the file check can tell whether a save took place.
    app.g.updMap = before;
    platform.beginFrame(12);
    // The event reaches the app during the world step that follows, so the map must not be checked
    // before it.
    platform.notify({{"service", "update"}, {"event", c.event}});
    app.world.step();

    // The exact match relies on the clock standing still between the step and this call.
    const DateTime expected_date = c.date_is_now                             ? platform.now()
                                   : std::string_view(c.event) == "Last_ver" ? kOldDate
                                                                             : shown;
    const ValueMap expected = {{"flexible_start", c.flexible},
                               {"immediate_start", c.immediate},
                               {"last_showFlex", expected_date}};
    EXPECT_EQ(app.g.updMap, expected);
    EXPECT_EQ(app.storage.load("upd.map"), c.saved ? expected : defaults);
    const auto& lines = platform.debugLines();
    const bool logged = std::find(lines.begin(), lines.end(), "last version!") != lines.end();
    EXPECT_EQ(logged, std::string_view(c.event) == "Last_ver");
  }
}

// ------------------------------------------------------------ JSON structure files

TEST(SettingsTest, LoadStructReadsTheFirstLineOnly) {
  struct Case {
    const char* name;
    std::optional<std::string> content;  // nullopt: no file
    std::optional<json> expected;
    bool error_line;
  };
  // Valid JSON on the second line does not rescue a bad first one, and junk there does no harm.
  // The carriage return of a CRLF ending counts as JSON whitespace, so it needs no stripping.
  const Case cases[] = {
      {"missing", std::nullopt, std::nullopt, false},
      {"first line not JSON", "not json\n{\"a\":1}", std::nullopt, true},
      {"empty", "", std::nullopt, true},
      {"junk on the JSON's line", "{\"a\":1} junk", std::nullopt, true},
      {"JSON then anything", "{\"a\":1}\nnot json\n", json{{"a", 1}}, false},
      {"CRLF line end", "[1,2]\r\n", json::array({1, 2}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    Game game(dir);
    if (c.content) game.platform.files().write("misc/s.map", *c.content);
    EXPECT_EQ(load_struct(game.app, "misc/s.map"), c.expected);
    const auto& lines = game.platform.debugLines();
    // A missing file is as silent as a good one; only content that fails to parse is reported.
    if (!c.error_line) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    // The copy keeps the whole file, including lines the parser never looked at.
    EXPECT_EQ(game.platform.files().read("misc/s.map.damaged"), c.content);
    EXPECT_NE(lines[0].find("Error load struct"), std::string::npos);
    EXPECT_NE(lines[0].find("left default struct"), std::string::npos);
    EXPECT_NE(lines[0].find("parse error"), std::string::npos);  // the parser's own message
  }
}

TEST(SettingsTest, SaveStructCreatesTheFolderAndReplacesTheFile) {
  testing::TempDir dir;
  Game game(dir);
  const json first = {{"rm_menu", 1}, {"firstRoom", 0}};
  EXPECT_EQ(save_struct(game.app, first, "misc/discovered_rooms.map"), first);
  // The temporary folder starts without "misc", so the save had to create it.
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "misc" / "discovered_rooms.map"));
  EXPECT_EQ(load_struct(game.app, "misc/discovered_rooms.map"), first);

  const json second = json::array({"rm_menu"});
  save_struct(game.app, second, "misc/discovered_rooms.map");
  // Compares raw text because load_struct stops at the first line. The second value is shorter
  // than the first, so leftovers of the old content would show here.
  EXPECT_EQ(game.platform.files().read("misc/discovered_rooms.map"), second.dump());
}

}  // namespace
}  // namespace tt::game
