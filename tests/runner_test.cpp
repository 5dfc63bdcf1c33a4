// Black-box runs through the command line, as QA and bug reports use it,
// and the service stand-ins the runs rely on.
#include "app/command_line.h"
#include "platform/headless/headless_platform.h"
#include "platform/services/sound_packs.h"
#include "platform/services/store_prompts.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tt::app {
namespace {

namespace fs = std::filesystem;
using Line = nlohmann::ordered_json;

struct RunResult {
  // Neither 0 (success) nor 2 (refused), so a result that was never filled in passes as neither.
  int code = -1;
  std::string err;
  // One object per output line, in the order written. The ordered JSON type keeps the keys as
  // printed, which the dump test compares.
  std::vector<Line> trace;

  // Frame of the first trace line with `key` equal to `value`.
  std::optional<uint64_t> firstFrame(std::string_view key, std::string_view value) const {
    // Lines without the key, or with a value that is not a string, are skipped before the
    // conversion, which would throw on another type. A matching line must carry "frame", because a
    // const lookup does not add a missing key.
    for (const Line& l : trace) {
      const auto v = l.find(key);
      if (v != l.end() && v->is_string() && v->get<std::string>() == value)
        return l["frame"].get<uint64_t>();
    }
    // No match is an ordinary answer: tests use it to show that an event did not happen during the
    // run.
    return std::nullopt;
  }
  // Returns the whole lines rather than their "state" member, so the frame stays available and
  // callers index ["state"] themselves.
  std::vector<Line> states() const {
    std::vector<Line> out;
    for (const Line& l : trace)
      if (l.contains("state")) out.push_back(l);
    return out;
  }
};

class RunnerTest : public ::testing::Test {
 protected:
  // A headless run into a data folder (the fixture's by default), traced to
  // the output stream, with the machine's defaults pinned.
  RunResult run(std::vector<std::string> args, fs::path data = {},
                const char* date = "2026-01-01T12:00:00") {
    // Pinned so that the language and clock of the machine running the test cannot change the
    // trace. The arguments are a copy, so the caller's list is not touched.
    for (const char* a : {"--headless", "--trace", "-", "--device-lang", "en", "--date", date})
      args.emplace_back(a);
    // An empty path stands for the fixture's folder. Two calls without a folder therefore share
    // saved files, which the run count and update tests need; a test wanting a first run passes a
    // fresh folder.
    args.insert(args.end(), {"--data-dir", (data.empty() ? data_.path() : data).string()});
    return runRaw(args);
  }
  // Adds nothing to the arguments, so tests can leave out --headless, the trace or the date. The
  // caller must then pass --data-dir itself.
  static RunResult runRaw(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    RunResult r;
    r.code = runCommandLine(args, out, err);
    r.err = err.str();
    std::istringstream lines(out.str());
    // Each output line must be a JSON object by itself: parse throws on anything else, an empty
    // line included, and that fails the test.
    for (std::string line; std::getline(lines, line);) r.trace.push_back(Line::parse(line));
    return r;
  }
  std::string script(std::string_view text) {
    // The counter gives each script of a test its own name (s1.jsonl, s2.jsonl), so several can
    // exist at once.
    const fs::path path = scripts_.path() / ("s" + std::to_string(++scripts_written_) + ".jsonl");
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // run opens it. Writing a string_view goes by length, so NUL bytes in the text reach the file.
    std::ofstream(path) << text;
    return path.string();
  }

  testing::TempDir data_{"tt-run-data"};
  testing::TempDir scripts_{"tt-run-scripts"};
  int scripts_written_ = 0;
};

// Checks each file twice, as a trace line and on disk, since either could be there without the
// other. The menu must start at frame 0, 1 or 2.
TEST_F(RunnerTest, WindowsRunReachesTheMenuAndWritesItsFiles) {
  const RunResult r = run({"--frames", "60"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::optional<uint64_t> menu = r.firstFrame("screen_start", "rm_menu");
  ASSERT_TRUE(menu.has_value());
  EXPECT_LE(*menu, 2u);
  for (const char* name : {"setting.json", "metrica.json", "upd.map"}) {
    EXPECT_TRUE(r.firstFrame("file", name).has_value()) << name;
    EXPECT_TRUE(fs::is_regular_file(data_.path() / name)) << name;
  }
}

TEST_F(RunnerTest, SecondRunInTheSameFolderCountsRunTwo) {
  // Both commands sit on frame 1 and the dump is listed first, so its line must still be written
  // although the run quits in that frame. The quit also makes --frames unnecessary.
  const std::string s = script("{\"frame\":1,\"dump\":true}\n{\"frame\":1,\"quit\":true}\n");
  // The expected value doubles as the run number. Both rounds use the fixture's folder, so the
  // second reads the count that the first one saved.
  for (int expected : {1, 2}) {
    const RunResult r = run({"--script", s});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<Line> states = r.states();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["state"]["globals"]["run_count"], expected);
  }
}

TEST_F(RunnerTest, AndroidWaitsForTheIncludedFiles) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* script;
    std::optional<uint64_t> files_ready;  // none: never
  };
  const Case cases[] = {
      {"device event", {}, "", 45},
      {"scripted notification",
       {"--assets-delay", "-1"},
       "{\"frame\":100,\"notify\":{\"service\":\"system\",\"event\":\"assets_copied\"}}",
       100},
      {"never", {"--assets-delay", "-1"}, "", std::nullopt},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so that a setting.json saved by an earlier case cannot affect
    // the next one.
    testing::TempDir fresh("tt-run-android");
    std::vector<std::string> args = c.args;
    args.insert(args.end(),
                {"--platform", "android", "--frames", "400", "--script", script(c.script)});
    const RunResult r = run(args, fresh.path());
    ASSERT_EQ(r.code, 0) << c.name << ": " << r.err;
    const std::optional<uint64_t> saved = r.firstFrame("file", "setting.json");
    const std::optional<uint64_t> menu = r.firstFrame("screen_start", "rm_menu");
    // The optional is empty for this row, so the comparisons below must not dereference it.
    if (!c.files_ready) {
      EXPECT_FALSE(saved.has_value()) << c.name;
      EXPECT_FALSE(menu.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(saved.has_value()) << c.name;
    ASSERT_TRUE(menu.has_value()) << c.name;
    // The settings may be saved in the very frame the files become ready, but the menu must start
    // later: with 45, saving at 45 passes while a menu at 45 fails.
    EXPECT_GE(*saved, *c.files_ready) << c.name;
    EXPECT_GT(*menu, *c.files_ready) << c.name;
  }
}

TEST_F(RunnerTest, RefusesBadCommandLinesAndScripts) {
  // Has a dump but no quit. Without --frames as well, a headless run would have no end, so the
  // pair is refused.
  const std::string quitless = script("{\"frame\":3,\"dump\":true}\n");
  const std::string bad = script("{\"frame\":3,\"dump\":true}\n\n{\"frame\":1,\"dump\":true}\n");
  const std::string missing = (scripts_.path() / "none.jsonl").string();
  const std::string trace_in_no_folder = (scripts_.path() / "no" / "trace.jsonl").string();
  struct Case {
    std::vector<std::string> args;
    std::string message;  // a fragment of it
  };
  // Except for the rows about a missing end, each row has a valid --frames or tests --frames
  // itself, so the named option is the one thing wrong. Several values sit just past a limit: 2026
  // is no leap year, so it has no February 29, and hour 24 is one past 23.
  const Case cases[] = {
      {{"--headless", "--frames", "1", "--platform", "amiga"}, "--platform"},
      {{"--headless", "--frames", "1", "--window", "1024by575"}, "--window"},
      {{"--headless", "--frames", "1", "--window", "0x575"}, "--window"},
      {{"--headless", "--frames", "1", "--window", "-1024x575"}, "--window"},
      {{"--headless", "--frames", "1", "--date", "2026-02-29T12:00:00"}, "--date"},
      {{"--headless", "--frames", "1", "--date", "2026-01-01 12:00:00"}, "--date"},
      {{"--headless", "--frames", "1", "--date", "2026-01-01T24:00:00"}, "--date"},
      {{"--headless", "--frames", "-1"}, "--frames"},
      {{"--headless", "--frames", "ten"}, "--frames"},
      {{"--headless", "--frames", "1", "--assets-delay", "-2"}, "--assets-delay"},
      {{"--headless", "--frames", "1", "--seed", "-1"}, "--seed"},
      {{"--headless", "--frames", "1", "--device-lang", "deu"}, "--device-lang"},
      {{"--headless", "--frames", "1", "--trace", trace_in_no_folder}, "trace file"},
      {{"--headless", "--frames", "1", "--volume", "3"}, "--volume"},
      {{"--headless", "--frames", "1", "--ads-banner-fill", "sometimes"}, "--ads-banner-fill"},
      {{"--headless", "--frames", "1", "--ads-interstitial-fill", "0"}, "--ads-interstitial-fill"},
      {{"--headless", "--frames", "1", "--ads-banner-delay", "ten"}, "--ads-banner-delay"},
      {{"--headless", "--frames", "1", "--ads-shown-delay", "-2"}, "--ads-shown-delay"},
      {{"--headless", "--frames", "1", "--ads-dismiss-delay", "-1"}, "--ads-dismiss-delay"},
      {{"--headless", "--frames", "1", "--update-result", "flexible_close"}, "--update-result"},
      {{"--headless", "--frames", "1", "--update-result", ""}, "--update-result"},
      {{"--headless", "--frames", "1", "--update-delay", "-1"}, "--update-delay"},
      {{"--headless", "--frames", "1", "--ads-consent", "always"}, "--ads-consent"},
      {{"--headless", "--frames", "1", "--promo-validate", "yes"}, "--promo-validate"},
      {{"--headless", "--frames", "1", "--promo-life", "0"}, "--promo-life"},
      {{"--headless", "--frames", "1", "--promo-pause", "3601"}, "--promo-pause"},
      {{"--headless", "--frames", "1", "--promo-get", ""}, "--promo-get"},
      {{"--headless"}, "--headless needs"},
      {{"--headless", "--script", quitless}, "--headless needs"},
      {{"--headless", "--frames", "1", "--script", bad}, "script " + bad + ":3: "},
      {{"--headless", "--frames", "1", "--script", missing}, "script " + missing},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // Added to a copy, so c.args.back() still names the offending value in failure messages.
    // Should a bad line be accepted by mistake, its files land in the test's folder.
    args.insert(args.end(), {"--data-dir", data_.path().string()});
    const RunResult r = runRaw(args);
    EXPECT_EQ(r.code, 2) << c.args.back();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args.back() << ": " << r.err;
    // A refusal must come before the run starts, so the output stream stays empty.
    EXPECT_TRUE(r.trace.empty()) << c.args.back();
  }
}

// Files that are there but cannot serve as a script or a trace: each refused
// with its reason and code 2, and nothing waits on a pipe.
TEST_F(RunnerTest, RefusesScriptsAndTracesThatCannotServe) {
  using namespace std::string_literals;
  const std::string folder = scripts_.path().string();
  const std::string pipe = (scripts_.path() / "pipe.jsonl").string();
  // Nobody opens the other end of this pipe. A plain open of it would wait for a partner, so a
  // missing check shows up as a hanging test. It serves below both as a script and as a trace
  // target.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // The s suffix keeps the bytes after the NUL. As a plain literal the text would end there,
  // leaving two valid lines, and the run would not be refused.
  const std::string nul = script("{\"frame\":0,\"dump\":true}\n{\"frame\":1,\"quit\":true}\0x\n"s);
  // 100,000 nested arrays against a limit of 64 levels. The brackets are balanced, so depth is the
  // reason for refusal, not broken syntax.
  const std::string deep =
      script("{\"frame\":0,\"notify\":{\"service\":\"ads\",\"kind\":" + std::string(100'000, '[') +
             std::string(100'000, ']') + "}}\n");
  const struct {
    std::vector<std::string> args;
    std::string message;  // a fragment of it
  } cases[] = {
      {{"--script", folder},
       "script " + folder + ": cannot be read: not a regular file (a folder)"},
      {{"--script", pipe},
       "script " + pipe + ": cannot be read: not a regular file (a named pipe)"},
      {{"--script", "/dev/null"}, "not a regular file (a device)"},
      {{"--script", nul}, "script " + nul + ":2: a NUL byte in the line"},
      {{"--script", deep}, "script " + deep + ":1: nested deeper than 64 levels"},
      {{"--trace", "/dev/full"}, "cannot write the trace file /dev/full"},
      // A pipe with no reader would block the run before its first frame.
      {{"--trace", pipe}, "cannot open the trace file " + pipe + ": a pipe with no reader"},
  };
  for (const auto& c : cases) {
    // A frame limit is always given here, so a refusal cannot come from a headless run without an
    // end. /dev/full can be opened but fails on writing, so that row tests the write and not the
    // open.
    std::vector<std::string> args = {"--headless", "--frames", "30"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--data-dir", data_.path().string()});
    const RunResult r = runRaw(args);
    EXPECT_EQ(r.code, 2) << c.args.back();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args.back() << ": " << r.err;
    EXPECT_TRUE(r.trace.empty()) << c.args.back();
  }
}

TEST_F(RunnerTest, AdsStandInSettingsComeFromTheCommandLine) {
  using Fill = services::AdsFill;
  using Mode = Fill::Mode;
  // Used by the row that runs a script without --headless.
  const std::string scripted = script("{\"frame\":1,\"quit\":true}\n");
  struct Case {
    std::vector<std::string> args;
    services::AdsSdkSettings expected;
  };
  // Starts from the default settings and changes the named fields, so a row lists just its
  // differences while the comparison covers the whole struct.
  const auto with = [](auto change) {
    services::AdsSdkSettings s;
    change(s);
    return s;
  };
  // An expected {} means the defaults: spelling out "always" for the banner must equal leaving the
  // option out. The rows without --headless show the order of precedence for closed_frames: -1 in
  // a plain window, the default once a script is given, and 90 when the option says so.
  const Case cases[] = {
      {{"--headless", "--frames", "1"}, {}},
      {{"--headless", "--frames", "1", "--ads-banner-fill", "never", "--ads-interstitial-fill", "3",
        "--ads-banner-delay", "-1", "--ads-interstitial-delay", "0", "--ads-shown-delay", "2",
        "--ads-closed-delay", "-1", "--ads-dismiss-delay", "0"},
       with([](services::AdsSdkSettings& s) {
         s.banner_fill = Fill{Mode::kNever};
         s.interstitial_fill = Fill{Mode::kEveryNth, 3};
         s.banner_load_frames = -1;
         s.interstitial_load_frames = 0;
         s.shown_frames = 2;
         s.closed_frames = -1;
         s.close_tap_frames = 0;
       })},
      {{"--headless", "--frames", "1", "--ads-banner-fill", "always"}, {}},
      // In the window a person closes the interstitial, unless a script runs.
      {{}, with([](services::AdsSdkSettings& s) { s.closed_frames = -1; })},
      {{"--script", scripted}, {}},
      {{"--ads-closed-delay", "90"},
       with([](services::AdsSdkSettings& s) { s.closed_frames = 90; })},
      {{"--headless", "--frames", "1", "--ads-consent", "age_gate", "--ads-consent-value", "x1"},
       with([](services::AdsSdkSettings& s) {
         s.consent = services::AdsConsent::kAgeGate;
         s.consent_value = "x1";
       })},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    // Parses without running, which is why rows that would need a window can be checked here.
    const CommandLine line = parseCommandLine(c.args, out, err);
    ASSERT_TRUE(line.options) << err.str();
    EXPECT_EQ(line.options->config.ads, c.expected) << ::testing::PrintToString(c.args);
  }
}

TEST_F(RunnerTest, PromotionStandInSettingsComeFromTheCommandLine) {
  std::ostringstream out, err;
  const CommandLine line = parseCommandLine(
      {"--headless", "--frames", "1", "--promo-validate", "false", "--promo-get", "empty_promo",
       "--promo-life", "3", "--promo-pause", "20", "--promo-link", "https://x.example/"},
      out, err);
  ASSERT_TRUE(line.options) << err.str();
  // Built from the defaults too, so a field the command line does not mention is also compared.
  services::PromoSettings expected;
  expected.validate = false;
  expected.promo = "empty_promo";
  expected.life_seconds = 3;
  expected.pause_seconds = 20;
  expected.link = "https://x.example/";
  EXPECT_EQ(line.options->config.promo, expected);
}

TEST_F(RunnerTest, AdsFillReachesTheStandIn) {
  // value() with a fallback lets lines without these keys pass as no match instead of throwing.
  // The document is searched as text, so its inner layout does not matter.
  const auto noFill = [](const RunResult& r) {
    return std::any_of(r.trace.begin(), r.trace.end(), [](const Line& l) {
      return l.value("analytics", "") == "ads_counter" &&
             l.value("doc", "").find("no_fill") != std::string::npos;
    });
  };
  // The run with default filling is the control: without it, a "no_fill" that is reported
  // regardless of the setting would go unnoticed.
  const RunResult filled = run({"--frames", "240"});
  ASSERT_EQ(filled.code, 0) << filled.err;
  EXPECT_FALSE(noFill(filled));
  // A separate folder, so that the second run does not start from files the first one saved.
  testing::TempDir fresh("tt-run-never");
  const RunResult never = run({"--frames", "240", "--ads-banner-fill", "never"}, fresh.path());
  ASSERT_EQ(never.code, 0) << never.err;
  EXPECT_TRUE(noFill(never));
}

// The flexible update rule through the program: each run asks at its menu
// arrival, and the stand-in's report (--update-result, --update-delay
// frames later) reaches the game, which saves upd.map at that frame.
TEST_F(RunnerTest, FlexibleUpdateRuleOverDatesThroughTheStandIn) {
  // Must fit into the 60 frames of a run after the menu arrives. Asked at frame 2, for example,
  // the report comes at frame 32, well before the last frame, 59.
  constexpr uint64_t kDelay = 30;
  // The rows are one history, carried from run to run by the fixture's data folder, so their order
  // matters. After the close on March 1 at 09:00, March 3 at 08:00 is 47 hours later and too
  // early, while 10:00 is 49 hours later and allowed. Likewise March 5 at 12:00 is 49 hours after
  // the close on March 3 at 11:00.
  const struct {
    const char* date;
    const char* result;  // nullptr: the default
    bool offered;
  } runs[] = {
      {"2026-03-01T08:00:00", "none", true},            // nothing reported, nothing counted
      {"2026-03-01T09:00:00", nullptr, true},           // closed once
      {"2026-03-03T08:00:00", nullptr, false},          // not two days since
      {"2026-03-03T10:00:00", "Last_ver", true},        // up to date: counted from zero
      {"2026-03-03T11:00:00", "Flexible_close", true},  // closed once again
      {"2026-03-05T12:00:00", nullptr, true},           // offered only thanks to Last_ver
      {"2026-06-01T12:00:00", nullptr, false},          // closed twice: never again
  };
  for (const auto& r : runs) {
    std::vector<std::string> args = {"--frames", "60", "--update-delay", std::to_string(kDelay)};
    if (r.result) args.insert(args.end(), {"--update-result", r.result});
    const RunResult result = run(args, {}, r.date);
    ASSERT_EQ(result.code, 0) << r.date << ": " << result.err;
    const std::optional<uint64_t> asked = result.firstFrame("call", "update_prompt");
    // Must be an assertion before the skip below: a run that did not ask has no frame to count the
    // delay from.
    ASSERT_EQ(asked.has_value(), r.offered) << r.date;
    if (!asked) continue;
    // The file can be written at other times in a run, so its mere presence proves nothing; the
    // line must fall exactly kDelay frames after the question.
    const bool reported = std::any_of(result.trace.begin(), result.trace.end(), [&](const Line& l) {
      return l.value("file", "") == "upd.map" && l["frame"] == *asked + kDelay;
    });
    // With "none" the check turns round: no save may happen at that frame, because no report
    // arrives.
    EXPECT_EQ(reported, r.result == nullptr || std::string_view(r.result) != "none") << r.date;
  }
}

TEST_F(RunnerTest, DumpLineHasTheDocumentedShape) {
  // Frames 0..59 run: the dump of frame 60 never happens.
  const RunResult r = run({"--frames", "60", "--script",
                           script("{\"frame\":10,\"dump\":true}\n{\"frame\":60,\"dump\":true}\n")});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<Line> states = r.states();
  // One state line proves both halves: the dump at frame 10 happened and the one at frame 60 did
  // not.
  ASSERT_EQ(states.size(), 1u);
  const Line& line = states[0];

  // Lists the keys in printed order, so the comparisons below fail on a renamed, added, missing or
  // moved key.
  const auto keys = [](const Line& object) {
    std::vector<std::string> names;
    for (const auto& [k, v] : object.items()) names.push_back(k);
    return names;
  };
  EXPECT_EQ(keys(line), (std::vector<std::string>{"frame", "state"}));
  EXPECT_EQ(line["frame"], 10);
  const Line& state = line["state"];
  EXPECT_EQ(keys(state), (std::vector<std::string>{"screen", "globals", "entities"}));
  EXPECT_EQ(state["screen"], "rm_menu");

  const Line& g = state["globals"];
  // The complete list in its fixed order. A global added to the dump must be added here at the
  // same place.
  EXPECT_EQ(keys(g), (std::vector<std::string>{"ad",
                                               "initialize",
                                               "remote_init",
                                               "project_directory",
                                               "room_next_",
                                               "room_pre",
                                               "recordedRoom",
                                               "sound",
                                               "music",
                                               "current_mod",
                                               "run_count",
                                               "auto_lang",
                                               "priority",
                                               "show_age_window",
                                               "show_inter_in_music",
                                               "ref_width",
                                               "ref_height",
                                               "max_width",
                                               "max_height",
                                               "game_width",
                                               "game_height",
                                               "view_x",
                                               "view_y",
                                               "display_w",
                                               "display_h",
                                               "soundSequence",
                                               "soundRecord",
                                               "soundReplay",
                                               "pausedReplay",
                                               "backgroundMusic",
                                               "gameSounds",
                                               "visited_room_counter",
                                               "animalSpeed"}));
  EXPECT_EQ(g["room_pre"], "rm_start");
  EXPECT_TRUE(g["recordedRoom"].is_null());
  EXPECT_TRUE(g["ref_width"].is_number_integer());  // whole numbers print without ".0"

  const Line& entities = state["entities"];
  ASSERT_TRUE(entities.is_array());
  ASSERT_FALSE(entities.empty());
  // Starting at 0 also demands that the first id is positive. Each id must then be larger than the
  // one before, so duplicates fail too.
  int64_t last_id = 0;
  for (const Line& e : entities) {
    EXPECT_EQ(keys(e), (std::vector<std::string>{"type", "id", "x", "y", "depth", "frame", "xscale",
                                                 "yscale", "alpha", "bbox", "timers"}));
    EXPECT_TRUE(e["type"].is_string());
    EXPECT_GT(e["id"].get<int64_t>(), last_id);  // creation order
    last_id = e["id"].get<int64_t>();
    EXPECT_TRUE(e["frame"].is_number_integer());
    ASSERT_EQ(e["bbox"].size(), 4u);
    // The twelve timer slots are dumped for each entity, whether in use or not, and each is a
    // whole number.
    ASSERT_EQ(e["timers"].size(), 12u);
    for (const Line& t : e["timers"]) EXPECT_TRUE(t.is_number_integer());
  }
}

TEST_F(RunnerTest, WithoutHeadlessAndWithoutAWindowRunnerItRefusesToRun) {
  // The library entry has no window; the program passes one in.
  const RunResult r = runRaw({"--data-dir", data_.path().string(), "--frames", "3"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  EXPECT_TRUE(r.states().empty());
}

TEST_F(RunnerTest, TraceFileHoldsTheSameLinesAsTheStream) {
  const std::string s = script("{\"frame\":5,\"dump\":true}\n{\"frame\":5,\"quit\":true}\n");
  const fs::path file = scripts_.path() / "trace.jsonl";
  std::ofstream(file) << "stale line\n";  // truncated by the run
  const RunResult to_stream = run({"--script", s});
  // The second run gets its own empty folder. In the first run's folder it would be run two, and
  // the traces could differ for that reason alone.
  testing::TempDir again("tt-run-again");
  // Goes through runRaw because run already sends the trace to the stream. Language and date
  // therefore have to repeat the values that run pins.
  const RunResult to_file =
      runRaw({"--headless", "--script", s, "--device-lang", "en", "--date", "2026-01-01T12:00:00",
              "--data-dir", again.path().string(), "--trace", file.string()});
  ASSERT_EQ(to_file.code, 0) << to_file.err;
  std::ifstream in(file);
  std::vector<Line> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(Line::parse(line));
  // Compares all lines in order. A leftover stale line would fail even earlier, at the parse, as
  // it is not JSON.
  EXPECT_EQ(lines, to_stream.trace);
}

TEST(RunnerLocaleTest, DeviceLanguageFollowsTheLocaleVariables) {
  struct Case {
    const char *lc_all, *lc_messages, *lang;
    const char* expected;
  };
  // The first variable that is set and not empty decides, in the order of the struct's fields. An
  // empty lc_all falls through to fr_FR, but "C" does not fall through to pt_BR: it is chosen and
  // gives "en". The language is the first two letters in lower case, so RU gives "ru", and
  // anything not starting with two letters gives "en".
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "de"}, {"", nullptr, "fr_FR", "fr"},
      {nullptr, "pt_BR", "de_DE", "pt"},       {"C", "pt_BR", "de_DE", "en"},
      {"C.UTF-8", nullptr, nullptr, "en"},     {nullptr, nullptr, "POSIX", "en"},
      {nullptr, nullptr, nullptr, "en"},       {"RU", nullptr, nullptr, "ru"},
      {"x", nullptr, nullptr, "en"},           {"1a_XX", nullptr, nullptr, "en"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(localeLanguage(c.lc_all, c.lc_messages, c.lang), c.expected)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

// The sound-pack and update-prompt stand-ins on a bare platform: frames
// stepped by hand, each frame's notifications collected.
class RunnerStandInTest : public ::testing::Test {
 protected:
  // Frame 0 is begun here, so a call made at the start of a test counts its delays from 0 and
  // stepTo continues with frame 1.
  RunnerStandInTest() : platform_(config(data_.path())) {
    platform_.addService(std::make_unique<services::SoundPacks>());
    platform_.addService(std::make_unique<services::UpdatePrompt>());
    platform_.beginFrame(0);
  }
  static platform::RunConfig config(const fs::path& data) {
    platform::RunConfig c;
    c.data_dir = data;
    // Keeps the platform's own connection and remote config events out of the run, since the tests
    // compare complete lists of notifications.
    c.connection_ready_frame = c.remote_config_frame = -1;
    return c;
  }
  Json call(std::string_view name, Json args = Json::array()) {
    return platform_.callService("packs", name, args);
  }
  // Steps frames up to `last`, running `at` before the handlers of each.
  template <class F>
  std::vector<std::pair<uint64_t, Json>> stepTo(uint64_t last, F&& at) {
    std::vector<std::pair<uint64_t, Json>> got;
    // Continues after the platform's current frame and includes `last`, so successive calls
    // neither repeat nor skip a frame. If `last` is not ahead, nothing is stepped and the list is
    // empty.
    for (uint64_t f = platform_.frame() + 1; f <= last; ++f) {
      platform_.beginFrame(f);
      // Runs after the frame has begun and before its notifications are taken, so a change made
      // here can still affect what this frame reports.
      at(f);
      std::vector<Json> notes;
      platform_.takeNotifications(notes);
      for (Json& n : notes) got.emplace_back(f, std::move(n));
    }
    return got;
  }
  std::vector<std::pair<uint64_t, Json>> stepTo(uint64_t last) {
    return stepTo(last, [](uint64_t) {});
  }

  // Must stay declared before platform_: members are built in this order, and the platform's
  // configuration takes its path from this folder.
  testing::TempDir data_{"tt-packs"};
  headless::HeadlessPlatform platform_;
};

TEST_F(RunnerStandInTest, UpdatePromptReportsOnceItEndsAndNothingWhileUp) {
  const auto ask = [&](Json args) {
    return platform_.callService("update", "update_prompt", args);
  };
  const services::UpdatePromptSettings defaults;
  const uint64_t report = defaults.result_frames;
  const Json closed = {{"service", "update"}, {"event", "Flexible_close"}};
  // The answer is null both for an accepted question and for one that is ignored, so the
  // notifications below have to tell them apart.
  EXPECT_EQ(ask({0}), nullptr);
  EXPECT_EQ(ask({1}), nullptr);  // one prompt at a time
  // Wrong number, no argument, text instead of a number, and an object instead of an array: none
  // may throw or lead to a further report.
  for (Json bad : {Json{2}, Json::array(), Json{"0"}, Json::object()}) ask(bad);
  using Notes = std::vector<std::pair<uint64_t, Json>>;
  // Asked at frame 0, so the report comes at frame `report`. Ten frames more show that the second
  // question and the malformed ones added nothing.
  EXPECT_EQ(stepTo(report + 10), (Notes{{report, closed}}));
  EXPECT_EQ(ask({0}), nullptr);  // ended: it can be asked again
  // The second question was asked at frame report + 10, so its report falls at 2 * report + 10,
  // which is also the last frame stepped.
  EXPECT_EQ(stepTo(2 * report + 10), (Notes{{2 * report + 10, closed}}));
}

TEST_F(RunnerStandInTest, ListsTheServerPacksOnePerCall) {
  std::vector<std::string> names;
  // pack_find_first starts a listing for a prefix and pack_find_next continues it; the empty
  // string marks the end, and asking again past the end gives it once more.
  for (Json n = call("pack_find_first", {"sound"}); n != ""; n = call("pack_find_next"))
    names.push_back(n.get<std::string>());
  ASSERT_EQ(names.size(), 18u);
  EXPECT_EQ(names.front(), "sound/ar");
  EXPECT_EQ(names.back(), "sound/zh");
  EXPECT_EQ(call("pack_find_next"), "");
  EXPECT_EQ(call("pack_find_first", {"sound/"}), "sound/ar");
  EXPECT_EQ(call("pack_find_first", {"music"}), "");
  // An object in place of the argument array is answered like a prefix that matches nothing.
  EXPECT_EQ(call("pack_find_first", Json::object()), "");
}

TEST_F(RunnerStandInTest, DownloadReportsProgressThenPutsThePackOnTheDevice) {
  EXPECT_EQ(call("pack_check", {"sound/de"}), "{\"r\":\"none\"}");
  EXPECT_EQ(call("pack_download", {"sound/xx"}), "{\"r\":\"unknown\"}");
  EXPECT_EQ(call("pack_download", Json::object()), "{\"r\":\"unknown\"}");
  EXPECT_EQ(call("pack_download", {"sound/de"}), "{\"r\":\"start\"}");
  // One download at a time: the refused request is not queued, as the check on sound/fr after the
  // first download shows.
  EXPECT_EQ(call("pack_download", {"sound/fr"}), "{\"r\":\"busy\"}");

  // The download began at frame 0 and moves a quarter every 10 frames: 1,026,304 of 4,105,216
  // bytes at frame 10, twice that at 20, three times at 30. At frame 40 "complete" takes the place
  // of a fourth progress report, and stepping on to 100 shows that nothing follows.
  const auto got = stepTo(100);
  const int64_t total = 4'105'216;
  const std::vector<std::pair<uint64_t, Json>> expected = {
      {10,
       {{"service", "packs"},
        {"status", "download"},
        {"total_size", total},
        {"downloaded_size", total / 4}}},
      {20,
       {{"service", "packs"},
        {"status", "download"},
        {"total_size", total},
        {"downloaded_size", total / 2}}},
      {30,
       {{"service", "packs"},
        {"status", "download"},
        {"total_size", total},
        {"downloaded_size", total * 3 / 4}}},
      {40, {{"service", "packs"}, {"status", "complete"}, {"path", "sound/de"}}},
  };
  EXPECT_EQ(got, expected);
  EXPECT_EQ(call("pack_check", {"sound/de"}), "{\"r\":\"ready\"}");
  EXPECT_EQ(call("pack_check", {"sound/fr"}), "{\"r\":\"none\"}");
  EXPECT_EQ(call("pack_download", {"sound/fr"}), "{\"r\":\"start\"}");
}

TEST_F(RunnerStandInTest, DownloadEndsEarlyWhenCancelledOrOffline) {
  struct Case {
    const char* name;
    bool cancel;  // else the network goes down
    std::vector<std::pair<uint64_t, Json>> after;
  };
  // Frames here count from the start of the download. Cancelling is silent, whereas losing the
  // network gives an error at the next report step, frame 20.
  const Case cases[] = {
      {"cancel", true, {}},
      {"offline", false, {{20, {{"service", "packs"}, {"status", "error"}}}}},
  };
  for (const Case& c : cases) {
    headless::HeadlessPlatform& p = platform_;
    p.setOnline(true);
    ASSERT_EQ(call("pack_download", {"sound/it"}), "{\"r\":\"start\"}") << c.name;
    // The second case begins where the first one stopped, at frame 100, so its error is expected
    // at frame 120.
    const uint64_t start = p.frame();
    EXPECT_EQ(stepTo(start + 15).size(), 1u) << c.name;  // the first progress report
    if (c.cancel) {
      EXPECT_TRUE(call("pack_cancel").is_null());
    }
    const auto got = stepTo(start + 100, [&](uint64_t f) {
      // Frame 17 lies between the reports at 10 and 20, so the error must wait for the step at 20
      // and not appear at once.
      if (!c.cancel && f == start + 17) p.setOnline(false);
    });
    std::vector<std::pair<uint64_t, Json>> expected = c.after;
    for (auto& [f, note] : expected) f += start;
    EXPECT_EQ(got, expected) << c.name;
    // A download cut short leaves nothing usable: the pack counts as absent, not as partly there.
    EXPECT_EQ(call("pack_check", {"sound/it"}), "{\"r\":\"none\"}") << c.name;
  }
  // Relies on the offline case being last in the table, since it leaves the network down.
  EXPECT_EQ(call("pack_download", {"sound/it"}), "{\"r\":\"no_inet\"}");
  platform_.setOnline(true);
  EXPECT_EQ(call("pack_download", {"sound/it"}), "{\"r\":\"start\"}");
}

// The exit dialog through the program: the menu's back key opens it, its
// only button ends the run with exit code 0 long before the frame limit.
TEST_F(RunnerTest, YesInTheExitDialogEndsTheRunWithCodeZero) {
  // Window pixels are layout units at 1024 x 575; the button stands at
  // (512, 430.5) and activates 8 frames after the tap.
  const std::string s = script(
      "{\"frame\":10,\"key\":\"back\"}\n{\"frame\":12,\"dump\":true}\n"
      "{\"frame\":14,\"touch\":0,\"x\":512,\"y\":430,\"down\":true}\n"
      "{\"frame\":15,\"touch\":0,\"down\":false}\n{\"frame\":40,\"dump\":true}\n");
  // The tap ends at frame 15 and the button acts about 8 frames later, near frame 23. That is
  // after the first dump at 12 and well before the second at 40, so the number of state lines
  // shows when the run ended.
  const RunResult r = run({"--script", s, "--frames", "300"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<Line> states = r.states();
  ASSERT_EQ(states.size(), 1u) << "the run ended at the yes, before the second dump";
  std::vector<std::string> types;
  // The dump holds the menu's entities as well, so the check below looks for the dialog's parts
  // among them rather than comparing the full list.
  for (const Line& e : states[0]["state"]["entities"]) types.push_back(e["type"]);
  for (const char* part : {"dlg", "dlg_btn", "dlg_text", "screen_locker", "btn_close"})
    EXPECT_NE(std::find(types.begin(), types.end(), part), types.end()) << part;
}

}  // namespace
}  // namespace tt::app
