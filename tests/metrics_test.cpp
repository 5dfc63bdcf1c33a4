/*
 * Boots headless game sessions in temporary data folders and checks the analytics they report,
 * read back from the session's trace rather than from any service. Game wraps one session and
 * turns trace lines into Report lists, which the tests compare by name and document text.
 * Controller tests boot to the menu first and then step frames, change screens or call the
 * controller directly, often clearing the trace so that a check sees just the reports that follow.
 * The last tests leave the game out and call AnalyticsOutbox over a real folder, judging it by the
 * file it leaves.
 */
#include "game/services/metrica_controller.h"

#include "app/headless_session.h"
#include "game/base/app.h"
#include "platform/common/disk_files.h"
#include "platform/services/analytics_outbox.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tt::game {
namespace {

using nlohmann::json;

// One analytics line of the trace. The document stays as raw text, so comparing it also checks key
// order and quoting.
struct Report {
  uint64_t frame;
  std::string name;
  std::string doc;  // empty: the name alone
};

// A fresh Android installation in its own data folder, or a later run in the
// same folder.
struct Game {
  explicit Game(const testing::TempDir& dir) {
    platform::RunConfig c;
    c.system = SystemKind::kAndroid;
    c.data_dir = dir.path();
    session = std::make_unique<app::Session>(c);
    // Set before the first step, because reports() and fileWrites() search the kept lines and the
    // reports of the boot itself are under test.
    session->platform().trace().setKeep(true);
  }
  App& app() { return session->app(); }
  // Finds the controller by type name, and the cast is unchecked. It does not exist yet when the
  // start screen is entered, so boot to the menu first and check the result for null.
  metrica_controller* controller() {
    const TypeId type = app().world.types().find("metrica_controller");
    return static_cast<metrica_controller*>(app().world.first(type));
  }

  // Picks out the named reports in trace order, counting from the last clear() or from the start
  // of the session. Trace lines of other kinds are skipped.
  std::vector<Report> reports(std::initializer_list<std::string_view> names) {
    std::vector<Report> out;
    for (const std::string& text : session->platform().trace().lines()) {
      const json line = json::parse(text);
      if (!line.contains("analytics")) continue;
      const std::string name = line["analytics"].get<std::string>();
      if (std::find(names.begin(), names.end(), name) == names.end()) continue;
      out.push_back({line["frame"].get<uint64_t>(), name, line.value("doc", std::string())});
    }
    return out;
  }
  // Counts trace lines whose file entry is exactly this path, so a write to a name with a suffix
  // added does not count.
  int fileWrites(std::string_view path) {
    int n = 0;
    for (const std::string& text : session->platform().trace().lines()) {
      const json line = json::parse(text);
      if (line.contains("file") && line["file"] == path) ++n;
    }
    return n;
  }
  void clear() { session->platform().trace().clearLines(); }
  // Direct change of screen: the screen end runs after this frame's counting.
  void changeTo(ScreenId screen) {
    // A failed ASSERT returns from this helper alone; the calling test carries on with its next
    // statement.
    ASSERT_TRUE(app().world.gotoScreen(screen));
    session->step();
  }

  std::unique_ptr<app::Session> session;
};

using Shapes = std::vector<std::pair<std::string, std::string>>;

// Drops the frame numbers, so that a whole list can be compared where the exact frame does not
// matter.
Shapes shapes(const std::vector<Report>& reports) {
  Shapes out;
  for (const Report& r : reports) out.emplace_back(r.name, r.doc);
  return out;
}

// Reads the first line alone. Parsing without exceptions turns an absent or broken record into a
// discarded value, so the caller's comparison fails instead of the test throwing.
json readRecord(const testing::TempDir& dir) {
  std::ifstream in(dir.path() / std::string(kDiscoveredRoomsFile));
  std::string text;
  std::getline(in, text);
  return json::parse(text, nullptr, false);
}

TEST(Metrics, FreshStartReportsTheSessionAndTheWayToTheMenu) {
  testing::TempDir dir("tt-metrics");
  Game game(dir);
  ASSERT_TRUE(testing::bootToMenu(*game.session));

  const std::vector<Report> got =
      game.reports({"new_session", "session_numb", "user_flow", "funnel", "discovered"});
  // Has to stop the test on failure, since the lines below index into the list.
  ASSERT_EQ(got.size(), 6u);
  // The start screen was entered before the controller existed: its end is
  // the first screen reported, with no screen counted yet.
  const int tens = tens_of_seconds(static_cast<int>(got[2].frame - got[0].frame));
  // The expected time is worked out from the run's own frames, so a longer or shorter boot does
  // not break the test; this check keeps it from being zero.
  EXPECT_GE(tens, 1);
  EXPECT_EQ(shapes(got),
            (Shapes{{"new_session", ""},
                    {"session_numb", R"({"1":""})"},
                    {"user_flow", R"({"1":{"0":{"rm_start":")" + std::to_string(tens) + R"("}}})"},
                    {"funnel", R"({"rm_start":{"end":"1"}})"},
                    {"funnel", R"({"rm_menu":{"enter":"1"}})"},
                    {"discovered", R"({"rm_menu":""})"}}));
  EXPECT_EQ(game.app().g.visited_room_counter, 1);
}

TEST(Metrics, HeartbeatKeepsItsRhythmAcrossScreenChanges) {
  testing::TempDir dir("tt-metrics");
  Game game(dir);
  ASSERT_TRUE(testing::bootToMenu(*game.session));
  // The beats are measured from the frame of the first report, not from the arrival on the menu.
  const uint64_t created = game.reports({"new_session"}).at(0).frame;
  const uint64_t now = game.app().world.frameNumber();
  // Trace frames are the frames being run: the beat of frame F is in once F
  // has completed. Switch screen between the first two beats.
  game.session->steps(static_cast<int>(created + 450 - now));
  game.changeTo(game.app().ids.firstRoom);
  game.session->steps(static_cast<int>(created + 901 - game.app().world.frameNumber()));

  const std::vector<Report> beats = game.reports({"session", "10_counter"});
  // Three beats of two reports each. For i = 1 the pair sits at indexes 2 and 3 and belongs to
  // frame created + 600, after the change of screen.
  ASSERT_EQ(beats.size(), 6u);
  const std::vector<std::string> screens = {"rm_menu", "firstRoom", "firstRoom"};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(beats[2 * i].name, "session");
    EXPECT_EQ(beats[2 * i].doc, "");
    EXPECT_EQ(beats[2 * i].frame, created + 300 * (i + 1));
    EXPECT_EQ(beats[2 * i + 1].name, "10_counter");
    EXPECT_EQ(beats[2 * i + 1].doc, R"({")" + screens[i] + R"(":""})");
  }
}

TEST(Metrics, TimeInScreenCountsStartedTens) {
  struct Case {
    int frames;
    const char* tens;
  };
  // Blocks of 300 frames, where a started block counts whole: 300 frames give 1, and a single
  // frame more gives 2.
  const Case cases[] = {{300, "1"}, {301, "2"}, {360, "2"}};
  testing::TempDir dir("tt-metrics");
  Game game(dir);
  ASSERT_TRUE(testing::bootToMenu(*game.session));
  metrica_controller* ctl = game.controller();
  ASSERT_NE(ctl, nullptr);
  ScreenId next = game.app().ids.firstRoom;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const std::string from(game.app().screenName(game.app().screen()));
    // For the 301 case this stores 300, and the changing frame brings it to 301.
    ctl->time_in_room = c.frames - 1;  // the changing frame counts one more
    game.clear();
    game.changeTo(next);
    // Alternates between two rooms so that every case really leaves one screen for another.
    next = next == game.app().ids.firstRoom ? game.app().ids.secondRoom : game.app().ids.firstRoom;
    const std::vector<Report> flow = game.reports({"user_flow"});
    ASSERT_EQ(flow.size(), 1u);
    const json doc = json::parse(flow[0].doc);
    // The two outer keys differ from case to case, so the check steps through the first member of
    // each level and looks up the screen that was left.
    EXPECT_EQ(doc.begin().value().begin().value()[from], c.tens);
    EXPECT_EQ(ctl->time_in_room, 0);
  }
}

TEST(Metrics, MinutesSinceStartCountStartedMinutes) {
  struct Case {
    int64_t ms;
    int64_t minutes;
  };
  // Rounds up to whole minutes: 60000 ms is still 1, 60001 ms is 2, and 180001 ms is 4. Zero stays
  // 0.
  const Case cases[] = {{0, 0}, {1, 1}, {60000, 1}, {60001, 2}, {3 * 60000 + 1, 4}};
  for (const Case& c : cases) EXPECT_EQ(minutes_since_start(c.ms), c.minutes) << c.ms;
}

TEST(Metrics, EachNewScreenIsSavedOnceAndLaterRunsKnowIt) {
  testing::TempDir dir("tt-metrics");
  {
    // The inner block ends the first session before its record is read and the second run opens
    // the same folder.
    Game game(dir);
    ASSERT_TRUE(testing::bootToMenu(*game.session));
    EXPECT_EQ(game.fileWrites(kDiscoveredRoomsFile), 1);
    game.changeTo(game.app().ids.firstRoom);
    game.changeTo(game.app().ids.rm_menu);
    game.changeTo(game.app().ids.firstRoom);
    // The boot wrote once for the menu and firstRoom adds the second write; going back to either
    // adds none.
    EXPECT_EQ(game.fileWrites(kDiscoveredRoomsFile), 2);
    EXPECT_EQ(shapes(game.reports({"discovered"})),
              (Shapes{{"discovered", R"({"rm_menu":""})"}, {"discovered", R"({"firstRoom":""})"}}));
    // Unlike the record, this counter includes returns: menu, firstRoom, menu, firstRoom make 4.
    EXPECT_EQ(game.app().g.visited_room_counter, 4);
  }
  const json record = readRecord(dir);
  EXPECT_EQ(record, (json{{"rooms", {{"rm_menu", 1}, {"firstRoom", 1}}},
                          {"file_name", kDiscoveredRoomsFile}}));

  Game later(dir);
  ASSERT_TRUE(testing::bootToMenu(*later.session));
  later.changeTo(later.app().ids.firstRoom);
  EXPECT_TRUE(later.reports({"discovered"}).empty());
  EXPECT_EQ(later.fileWrites(kDiscoveredRoomsFile), 0);
  // The session number also carries over through the folder.
  EXPECT_EQ(shapes(later.reports({"session_numb"})), (Shapes{{"session_numb", R"({"2":""})"}}));
}

TEST(Metrics, DamagedRecordStartsEmptyAndIsRewritten) {
  // Nested far deeper than any record: printing it again would overflow the
  // stack at every start.
  const std::string deep = R"({"rooms":{"rm_x":)" + std::string(1'000'000, '[') +
                           std::string(1'000'000, ']') +
                           R"(},"file_name":"misc/discovered_rooms.map"})";
  // Each kept for support to look at: text that is not JSON as much as JSON
  // of another shape.
  const struct {
    std::string text;
  } cases[] = {
      {"not json {"},
      {R"(["rm_menu"])"},
      {R"({"rooms":7})"},
      {deep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    testing::TempDir dir("tt-metrics");
    {
      // The damaged text has to be on disk before the session starts.
      platform::DiskFiles files(dir.path());
      ASSERT_TRUE(files.write(kDiscoveredRoomsFile, c.text));
    }
    Game game(dir);
    ASSERT_TRUE(testing::bootToMenu(*game.session));
    EXPECT_EQ(shapes(game.reports({"discovered"})), (Shapes{{"discovered", R"({"rm_menu":""})"}}));
    // The one write is the new record holding the menu; the copy set aside has another path and is
    // not counted here.
    EXPECT_EQ(game.fileWrites(kDiscoveredRoomsFile), 1);
    EXPECT_EQ(readRecord(dir),
              (json{{"rooms", {{"rm_menu", 1}}}, {"file_name", kDiscoveredRoomsFile}}));
    const std::optional<std::string> aside =
        platform::DiskFiles(dir.path()).read(std::string(kDiscoveredRoomsFile) + ".damaged");
    // Compares an optional with the text, so a missing copy fails just as an altered one does.
    EXPECT_EQ(aside, c.text);
  }
}

TEST(Metrics, AdvertCountersSendTheNumberThenATick) {
  testing::TempDir dir("tt-metrics");
  Game game(dir);
  ASSERT_TRUE(testing::bootToMenu(*game.session));
  metrica_controller* ctl = game.controller();
  ASSERT_NE(ctl, nullptr);
  game.clear();
  ctl->before_banner();
  ctl->show_banner();
  // Shown twice on purpose: the second showing sends "1" again and not a running total.
  ctl->show_banner();
  ctl->after_banner();
  ctl->before_inter();
  ctl->after_inter();
  ctl->no_fill("inter");
  // Builds the two reports expected of one call: for show_banner and "1", first
  // {"show_banner":"1"}, then {"show_banner":"tick"}.
  const auto pair = [](const char* routine, const char* value) {
    return Shapes{{"ads_counter", std::string(R"({")") + routine + R"(":")" + value + R"("})"},
                  {"ads_counter", std::string(R"({")") + routine + R"(":"tick"})"}};
  };
  Shapes expected;
  for (const Shapes& s :
       {pair("before_banner", "1"), pair("show_banner", "1"), pair("show_banner", "1"),
        pair("after_banner", "1"), pair("before_inter", "1"), pair("after_inter", "1")})
    expected.insert(expected.end(), s.begin(), s.end());
  // no_fill passes on its argument as the value and sends no tick after it.
  expected.push_back({"ads_counter", R"({"no_fill":"inter"})"});
  EXPECT_EQ(shapes(game.reports({"ads_counter"})), expected);
}

TEST(Metrics, BannerMinuteAddsUpVisibleTimeAcrossShowings) {
  testing::TempDir dir("tt-metrics");
  Game game(dir);
  ASSERT_TRUE(testing::bootToMenu(*game.session));
  metrica_controller* ctl = game.controller();
  ASSERT_NE(ctl, nullptr);
  ctl->show_banner();
  // 50 seconds at 30 frames each, so 1500 of the 1800 frames that make up a minute.
  game.session->steps(50 * 30);
  ctl->after_banner();
  game.session->steps(600);  // hidden time does not count
  ctl->show_banner();
  game.clear();
  // Brings the visible time to 1799 frames, one short of the minute, so the next single step must
  // trigger the report.
  game.session->steps(10 * 30 - 1);
  EXPECT_TRUE(game.reports({"ads_counter"}).empty());
  game.session->step();
  EXPECT_EQ(shapes(game.reports({"ads_counter"})),
            (Shapes{{"ads_counter", R"({"banner_show_time":"1"})"},
                    {"ads_counter", R"({"banner_show_time":"tick"})"}}));
  EXPECT_EQ(ctl->time_banner, 0);
}

// Answers nothing later: the outbox only stores.
struct NoOutbox : services::Outbox {
  void post(services::Json, int) override {}
  void postWhenDue(Producer, int) override {}
  bool online() const override { return false; }
};

std::vector<json> outboxLines(const testing::TempDir& dir) {
  std::ifstream in(dir.path() / std::string(services::AnalyticsOutbox::kFile));
  std::vector<json> out;
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

TEST(AnalyticsOutbox, KeepsReportsUnchangedOneLineEach) {
  testing::TempDir dir("tt-outbox");
  platform::DiskFiles files(dir.path());
  services::AnalyticsOutbox outbox(&files);
  NoOutbox out;
  struct Case {
    const char* call;
    json args;
    std::optional<json> line;  // nullopt: ignored
  };
  const std::string doc = R"({"a":{"b":"ü \"q\""}})";
  // report_event takes a name alone, report_event_json a name and a document, and event takes
  // either. A name or document that is not a string, arguments that are not a list, or an unknown
  // call leaves no line.
  const std::vector<Case> cases = {
      {"report_event", {"new_session"}, json{{"event", "new_session"}}},
      {"report_event_json", {"funnel", doc}, json{{"event", "funnel"}, {"doc", doc}}},
      {"event", {"session"}, json{{"event", "session"}}},
      {"event", {"funnel", doc}, json{{"event", "funnel"}, {"doc", doc}}},
      {"report_event", {"x", doc}, std::nullopt},
      {"report_event_json", {"x"}, std::nullopt},
      {"event", {7}, std::nullopt},
      {"event", json::object(), std::nullopt},
      {"event", {"x", 3}, std::nullopt},
      {"flush", {"x"}, std::nullopt},
  };
  std::vector<json> expected;
  for (const Case& c : cases) {
    EXPECT_TRUE(outbox.call(c.call, c.args, out).is_null()) << c.call;
    if (c.line) expected.push_back(*c.line);
  }
  // Comparing the whole file shows that ignored calls wrote nothing and that the order of calls is
  // kept.
  EXPECT_EQ(outboxLines(dir), expected);
}

TEST(AnalyticsOutbox, DropsTheOldestLinesPastItsBound) {
  testing::TempDir dir("tt-outbox");
  constexpr size_t kBound = 1000;
  NoOutbox out;
  {
    platform::DiskFiles files(dir.path());
    services::AnalyticsOutbox outbox(&files, kBound);
    // In compact JSON a line takes about 16 bytes, so a hundred come to roughly 1600 and pass the
    // bound of 1000.
    for (int i = 0; i < 100; ++i) outbox.call("report_event", {"e" + std::to_string(i)}, out);
  }
  // A later run keeps the queue and its bound.
  platform::DiskFiles files(dir.path());
  services::AnalyticsOutbox outbox(&files, kBound);
  outbox.call("report_event", {"last"}, out);

  const std::optional<std::string> text = files.read(services::AnalyticsOutbox::kFile);
  ASSERT_TRUE(text);
  EXPECT_LE(text->size(), kBound);
  // Lines must be dropped just as far as needed: a queue cut much below its bound would fail here.
  EXPECT_GT(text->size(), kBound - 40);
  const std::vector<json> lines = outboxLines(dir);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), (json{{"event", "last"}}));
  // Written by the first outbox, so it shows that the second one added to the stored queue and did
  // not start afresh.
  EXPECT_EQ(lines[lines.size() - 2], (json{{"event", "e99"}}));
  EXPECT_NE(lines.front(), (json{{"event", "e0"}}));
}

}  // namespace
}  // namespace tt::game
