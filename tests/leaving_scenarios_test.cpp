// Scenario runs through the command line, judged by the trace alone:
// leaving the piano screen with and without an interstitial, and what a
// fresh Android start reports to the session metrics.
#include "app/command_line.h"
#include "app/headless_session.h"
#include "game/services/mediation.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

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

// The end of play: the home button activates 8 frames after the press, and
// its animation holds at frame 38 after that.
constexpr uint64_t kActivation = 8;
constexpr uint64_t kHold = 38;
constexpr uint64_t kShownFrames = 10;    // the ads stand-in: show call to "shown"
constexpr uint64_t kClosedFrames = 150;  // "shown" to "closed"
constexpr uint64_t kInterPause = 900;    // no interstitial this long after one has ended

struct Point {
  float x = 0, y = 0;
};

// Where a run finds things and when the first interstitial has loaded: a
// session booted as the run is, tapping the piano button on the first
// frame of the menu with a banner loaded.
struct Layout {
  uint64_t menu_tap = 0;
  Point piano;
  uint64_t on_piano = 0;  // first settled frame there
  Point home;
  uint64_t loaded = 0;  // first frame with an interstitial ready
};

Point pixelOf(const World& w, const Entity& e) {
  const ViewPort& v = w.view;
  return {v.port_x + (e.x - v.x) * v.port_w / v.w, v.port_y + (e.y - v.y) * v.port_h / v.h};
}

std::optional<Layout> probe() {
  testing::TempDir dir("tt-leave-probe");
  platform::RunConfig c;
  c.data_dir = dir.path();
  Session session(c);
  if (!testing::bootToMenu(session)) return std::nullopt;
  World& w = session.world();
  Layout l;
  const Entity* piano = w.first(w.types().find("btn_game1"));
  const auto* ads = dynamic_cast<const game::mediation*>(w.first(w.types().find("mediation")));
  if (!piano || !ads) return std::nullopt;
  // A banner in place first, so that the piano screen can show it on time.
  for (int i = 0; i < 600 && !ads->ini_banner; ++i) session.step();
  l.menu_tap = session.nextFrame();
  l.piano = pixelOf(w, *piano);
  session.step([&](headless::HeadlessPlatform& p) { p.touch(0, l.piano.x, l.piano.y, true); });
  session.step([](headless::HeadlessPlatform& p) { p.release(0); });
  if (!testing::stepUntilSettledOn(session, session.app().ids.firstRoom)) return std::nullopt;
  l.on_piano = session.nextFrame();
  const Entity* home = w.first(w.types().find("btnHome"));
  if (!home) return std::nullopt;
  l.home = pixelOf(w, *home);
  for (int i = 0; i < 2000 && !ads->int_load; ++i) session.step();
  if (!ads->int_load) return std::nullopt;
  l.loaded = session.nextFrame();
  return l;
}

class Script {
 public:
  void tap(uint64_t frame, Point at) {
    line(frame, R"("touch":0,"x":)" + num(at.x) + R"(,"y":)" + num(at.y) + R"(,"down":true)");
    line(frame + 1, R"("touch":0,"down":false)");
  }
  void notify(uint64_t frame, const std::string& note) { line(frame, R"("notify":)" + note); }
  void dump(uint64_t frame) { line(frame, R"("dump":true)"); }
  // Lines must come in frame order; callers add them so.
  std::string text() const { return text_.str(); }

 private:
  static std::string num(float v) { return std::to_string(static_cast<int>(v)); }
  void line(uint64_t frame, const std::string& body) {
    text_ << R"({"frame":)" << frame << "," << body << "}\n";
  }
  std::ostringstream text_;
};

struct Traced {
  int code = -1;
  std::string err;
  std::vector<Line> trace;

  std::vector<uint64_t> frames(std::string_view key, std::string_view value) const {
    std::vector<uint64_t> out;
    for (const Line& l : trace)
      if (l.contains(key) && l[key] == value) out.push_back(l["frame"]);
    return out;
  }
  std::vector<uint64_t> ads(std::string_view call, const Line& args = nullptr) const {
    std::vector<uint64_t> out;
    for (const Line& l : trace)
      if (l.value("service", "") == "ads" && l.value("call", "") == call &&
          (args.is_null() || l["args"] == args))
        out.push_back(l["frame"]);
    return out;
  }
  // Advert counters as (frame, parameter text).
  std::vector<std::pair<uint64_t, std::string>> counters() const {
    std::vector<std::pair<uint64_t, std::string>> out;
    for (const Line& l : trace)
      if (l.value("analytics", "") == "ads_counter") out.emplace_back(l["frame"], l["doc"]);
    return out;
  }
  const Line* state(uint64_t frame) const {
    for (const Line& l : trace)
      if (l.contains("state") && l["frame"] == frame) return &l["state"];
    return nullptr;
  }
};

bool holds(const Line* state, std::string_view type) {
  if (!state) return false;
  for (const Line& e : (*state)["entities"])
    if (e["type"] == type) return true;
  return false;
}

Traced runGame(const std::vector<std::string>& extra, const std::string& script, uint64_t frames) {
  testing::TempDir data("tt-leave-data");
  testing::TempDir scripts("tt-leave-script");
  const fs::path file = scripts.path() / "run.jsonl";
  std::ofstream(file) << script;
  std::vector<std::string> args = {"--headless",
                                   "--trace",
                                   "-",
                                   "--date",
                                   "2026-01-01T12:00:00",
                                   "--device-lang",
                                   "en",
                                   "--frames",
                                   std::to_string(frames),
                                   "--data-dir",
                                   data.path().string()};
  if (!script.empty()) args.insert(args.end(), {"--script", file.string()});
  args.insert(args.end(), extra.begin(), extra.end());
  std::ostringstream out, err;
  Traced r;
  r.code = runCommandLine(args, out, err);
  r.err = err.str();
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) r.trace.push_back(Line::parse(line));
  return r;
}

// The piano screen shows the banner 40 frames after it starts. Home hides
// it, plays the end animation and, with an interstitial loaded and allowed,
// shows it and goes on as soon as it is up, cross-fading to the menu while
// it is still on the display. Within 900 frames of its end no other is
// offered and the end goes on at once; after that one is offered again.
TEST(LeavingScenarios, HomeShowsAnInterstitialThenNoneForThirtySeconds) {
  const std::optional<Layout> probed = probe();
  ASSERT_TRUE(probed.has_value());
  const Layout& l = *probed;

  Script s;
  s.tap(l.menu_tap, l.piano);
  const uint64_t home1 = l.loaded + 5;
  s.tap(home1, l.home);
  const uint64_t hold1 = home1 + kActivation + kHold;
  const uint64_t left1 = hold1 + kShownFrames;  // the callback navigates
  // The cross-fade runs on the freeing screen and the menu's first frames.
  s.dump(left1 + 10);
  s.dump(left1 + 11);
  const uint64_t closed1 = left1 + kClosedFrames;
  // Back on the piano screen once the advert has closed, well within the
  // pause.
  const uint64_t menu2 = closed1 + 30;
  s.tap(menu2, l.piano);
  const uint64_t home2 = menu2 + 80;
  s.tap(home2, l.home);
  const uint64_t hold2 = home2 + kActivation + kHold;
  // And once more after it.
  const uint64_t menu3 = closed1 + kInterPause;
  s.tap(menu3, l.piano);
  const uint64_t home3 = menu3 + 80;
  s.tap(home3, l.home);
  const uint64_t hold3 = home3 + kActivation + kHold;
  const Traced r = runGame({}, s.text(), hold3 + 20);
  ASSERT_EQ(r.code, 0) << r.err;

  const std::vector<uint64_t> starts = r.frames("screen_start", "firstRoom");
  ASSERT_EQ(starts.size(), 3u);
  const uint64_t start1 = starts[0];
  EXPECT_EQ(r.ads("ads_banner_set_visible", Line::array({1})).front(), start1 + 40);
  const auto counters = r.counters();
  const std::vector<std::pair<uint64_t, std::string>> banner_up = {
      {start1 + 40, R"({"before_banner":"1"})"},
      {start1 + 40, R"({"before_banner":"tick"})"},
      {start1 + 40, R"({"show_banner":"1"})"},
      {start1 + 40, R"({"show_banner":"tick"})"}};
  ASSERT_GE(counters.size(), banner_up.size());
  EXPECT_EQ(std::vector(counters.begin(), counters.begin() + 4), banner_up);

  // Home: the banner goes as the end animation starts; the hold asks for
  // the interstitial; its "shown" report takes the game on to the menu.
  std::vector<uint64_t> hides = r.ads("ads_banner_set_visible", Line::array({0}));
  std::erase_if(hides, [&](uint64_t f) { return f < start1; });
  ASSERT_FALSE(hides.empty());
  EXPECT_EQ(hides.front(), home1 + kActivation);
  EXPECT_EQ(r.ads("ads_interstitial_show"), (std::vector<uint64_t>{hold1, hold3}));
  EXPECT_EQ(r.frames("screen_end", "firstRoom").at(0), left1);
  const uint64_t menu1 = r.frames("screen_start", "rm_menu").at(1);
  EXPECT_EQ(menu1, left1 + 1);
  EXPECT_TRUE(holds(r.state(left1 + 10), "swap_room")) << "a 10-frame cross-fade";
  EXPECT_FALSE(holds(r.state(left1 + 11), "swap_room"));
  const std::vector<std::pair<uint64_t, std::string>> inter = {
      {hold1, R"({"before_inter":"1"})"},
      {hold1, R"({"before_inter":"tick"})"},
      {closed1, R"({"after_inter":"1"})"},
      {closed1, R"({"after_inter":"tick"})"}};
  std::vector<std::pair<uint64_t, std::string>> got_inter;
  for (const auto& c : counters)
    if (c.second.find("_inter") != std::string::npos) got_inter.push_back(c);
  ASSERT_GE(got_inter.size(), 4u);
  EXPECT_EQ(std::vector(got_inter.begin(), got_inter.begin() + 4), inter);
  EXPECT_LT(menu1, closed1) << "on the menu while the advert is on the display";

  // The second end, inside the pause: nothing offered, straight on.
  EXPECT_LT(hold2, closed1 + kInterPause);
  EXPECT_EQ(r.frames("screen_end", "firstRoom").at(1), hold2);
  // The third, after it: offered again.
  EXPECT_GT(hold3, closed1 + kInterPause);
}

// Nothing loaded yet when home is tapped: the end goes on at once after
// the hold, and a load is asked for 60 frames later.
TEST(LeavingScenarios, HomeWithNothingLoadedGoesOnAtOnce) {
  const std::optional<Layout> probed = probe();
  ASSERT_TRUE(probed.has_value());
  const Layout& l = *probed;
  Script s;
  s.tap(l.menu_tap, l.piano);
  const uint64_t home = l.on_piano + 30;
  ASSERT_LT(home + 100, l.loaded) << "tapped before the first load";
  s.tap(home, l.home);
  const uint64_t hold = home + kActivation + kHold;
  const Traced r = runGame({}, s.text(), hold + 100);
  ASSERT_EQ(r.code, 0) << r.err;

  EXPECT_EQ(r.frames("screen_end", "firstRoom"), std::vector<uint64_t>{hold});
  EXPECT_TRUE(r.ads("ads_interstitial_show").empty());
  EXPECT_EQ(r.ads("ads_interstitial_load"), std::vector<uint64_t>{hold + 60});
  EXPECT_EQ(r.frames("screen_start", "rm_menu").back(), hold + 1);
}

// A fresh Android start: the session and its number, the way out of the
// start screen, the menu entered and discovered, then a heartbeat every 300
// frames from the controller's creation.
TEST(LeavingScenarios, FreshAndroidStartReportsTheSessionAndItsHeartbeat) {
  const Traced r = runGame({"--platform", "android"}, "", 1400);
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::pair<std::string, std::string>> reports;
  std::vector<uint64_t> beats;
  uint64_t created = 0;
  for (const Line& line : r.trace) {
    if (!line.contains("analytics")) continue;
    const std::string name = line["analytics"];
    if (name == "new_session") created = line["frame"];
    if (name == "session") beats.push_back(line["frame"]);
    if (name == "new_session" || name == "session_numb" || name == "user_flow" ||
        name == "funnel" || name == "discovered")
      reports.emplace_back(name, line.value("doc", ""));
  }
  ASSERT_EQ(reports.size(), 6u);
  EXPECT_EQ(reports[0], (std::pair<std::string, std::string>{"new_session", ""}));
  EXPECT_EQ(reports[1], (std::pair<std::string, std::string>{"session_numb", R"({"1":""})"}));
  EXPECT_EQ(reports[2].first, "user_flow");
  EXPECT_TRUE(reports[2].second.starts_with(R"({"1":{"0":{"rm_start":")")) << reports[2].second;
  EXPECT_EQ(reports[3],
            (std::pair<std::string, std::string>{"funnel", R"({"rm_start":{"end":"1"}})"}));
  EXPECT_EQ(reports[4],
            (std::pair<std::string, std::string>{"funnel", R"({"rm_menu":{"enter":"1"}})"}));
  EXPECT_EQ(reports[5], (std::pair<std::string, std::string>{"discovered", R"({"rm_menu":""})"}));
  std::vector<uint64_t> every_300;
  for (uint64_t f = created + 300; f < 1400; f += 300) every_300.push_back(f);
  EXPECT_GE(every_300.size(), 3u);
  EXPECT_EQ(beats, every_300);
}

}  // namespace
}  // namespace tt::app
