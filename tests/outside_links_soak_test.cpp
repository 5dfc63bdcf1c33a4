// Random play (the soak's generator) on each system: every address the game
// opens follows, in the same frame, a parental gate solved for the link that
// asked for it, or is one of the parent corner's links opened on the corner
// that a solved gate led to. A solved gate for a link always opens it; a
// failed one never does. The generator never jumps to the grown-ups'
// screens, so the gate is the only way there.
#include "app/headless_session.h"
#include "game/age/age_input.h"
#include "game/base/app.h"
#include "game/base/navigation.h"
#include "game/menus/parent_corner.h"
#include "game/promo/ipromo.h"
#include "game/top/app_controller.h"
#include "game/ui/dlg.h"
#include "tests/support/random_play.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace tt::game {
namespace {

using nlohmann::json;

constexpr uint64_t kFrames = 9000;  // per system
constexpr uint64_t kSeed = 20270104;

uint64_t playFrames() {
  const char* env = std::getenv("TINYTUNES_SOAK_FRAMES");
  return env && *env ? std::strtoull(env, nullptr, 10) : kFrames;
}

// The addresses each gate caller may open once solved.
std::map<std::string, std::set<std::string>> gatedAddresses(SystemKind system) {
  const platform::RunConfig defaults;
  return {
      {"ipromo", {std::string(promo_placeholder_url()), defaults.promo.link}},
      {"age_input_link", {std::string(privacy_policy_url(system))}},
      {"appController", {rating_page(), "mailto:" + std::string(support_mail())}},
  };
}

struct Tally {
  std::map<std::string, int> opened, refused;  // by caller: gates solved with an address, failed
  int corner_links = 0;
};

// Reads one session's trace frame by frame and checks each url line.
class UrlWitness {
 public:
  explicit UrlWitness(SystemKind system)
      : system_(system),
        gated_(gatedAddresses(system)),
        corner_{std::string(developer_page(system)), rating_page()} {}

  void restart() {
    screen_.clear();
    solve_ = {};
    corner_pass_ = corner_via_gate_ = false;
  }

  void read(const std::string& text, Tally& tally) {
    const json line = json::parse(text);
    const uint64_t frame = line["frame"];
    if (line.contains("screen_start")) {
      screen_ = line["screen_start"];
      if (screen_ == "rm_parental") {
        corner_via_gate_ = corner_pass_;
        corner_pass_ = false;
      } else if (screen_ != "rm_free_res") {
        corner_via_gate_ = corner_pass_ = false;
      }
    } else if (line.value("analytics", "") == "other") {
      readSolve(frame, line.value("doc", ""), tally);
    } else if (line.contains("url")) {
      readUrl(frame, line["url"], tally);
    }
  }

  // End of a frame: a link's gate solved in it has opened its address by now.
  void frameDone() {
    if (solve_.checked || !gated_.count(solve_.caller)) return;
    solve_.checked = true;
    EXPECT_TRUE(solve_.used) << systemName(system_) << " frame " << solve_.frame
                             << ": gate solved for " << solve_.caller << " opened nothing";
  }

 private:
  struct Solve {
    std::string caller;
    uint64_t frame = UINT64_MAX;
    bool used = false;     // its address has opened
    bool checked = false;  // frameDone has looked
  };

  void readSolve(uint64_t frame, const std::string& doc, Tally& tally) {
    const json d = json::parse(doc, nullptr, false);
    if (!d.is_object() || !d.contains("capcha") || !d["capcha"].contains("solve_capcha")) return;
    for (const auto& [caller, answer] : d["capcha"]["solve_capcha"].items()) {
      if (answer != "1") {
        if (gated_.count(caller)) ++tally.refused[caller];
        continue;
      }
      solve_ = {caller, frame, false, false};
      if (caller == "btnParental") corner_pass_ = true;
    }
  }

  void readUrl(uint64_t frame, const std::string& url, Tally& tally) {
    const auto gated = gated_.find(solve_.caller);
    if (solve_.frame == frame && !solve_.used && gated != gated_.end()) {
      EXPECT_TRUE(gated->second.count(url)) << systemName(system_) << " frame " << frame << ": "
                                            << url << " after a gate solved for " << solve_.caller;
      solve_.used = true;
      ++tally.opened[solve_.caller];
      return;
    }
    if (screen_ == "rm_parental" && corner_via_gate_ && corner_.count(url)) {
      ++tally.corner_links;
      return;
    }
    ADD_FAILURE() << systemName(system_) << " frame " << frame << " on " << screen_ << ": " << url
                  << " opened without a gate solved for it";
  }

  SystemKind system_;
  std::map<std::string, std::set<std::string>> gated_;
  std::set<std::string> corner_;
  std::string screen_;
  Solve solve_;
  bool corner_pass_ = false;      // a parent-corner gate was solved; the corner is on its way
  bool corner_via_gate_ = false;  // on the corner, reached through the gate
};

Tally playAndWitness(SystemKind system, uint64_t frames) {
  testing::TempDir data("tt-links");
  // A seed of each system's own, so the three plays differ.
  const uint64_t seed = kSeed + static_cast<uint64_t>(system);
  testing::RandomPlay play(seed, /*grown_up_screens=*/false);
  UrlWitness witness(system);
  Tally tally;
  uint64_t played = 0;
  while (played < frames && !::testing::Test::HasFailure()) {
    platform::RunConfig c;
    c.system = system;
    c.data_dir = data.path();
    c.seed = seed;
    c.window_w = testing::kPlayWindowW;
    c.window_h = testing::kPlayWindowH;
    app::Session session(c);
    session.platform().trace().setKeep(true);
    platform::Script script;
    session.setScript(&script);
    session.boot();
    witness.restart();
    App& app = session.app();
    for (uint64_t f = 0; played < frames && !session.ended(); ++f, ++played) {
      for (platform::ScriptStep& step : play.linesFor(session, f))
        script.steps.push_back(std::move(step));
      const ScreenId to = play.navigation(app.ids);
      session.step([&](headless::HeadlessPlatform&) {
        if (to != kNone) room_goto_ext(app, to, 0, true);
      });
      for (const std::string& line : session.platform().trace().lines()) witness.read(line, tally);
      session.platform().trace().clearLines();
      witness.frameDone();
      if (::testing::Test::HasFailure()) break;
    }
  }
  return tally;
}

TEST(OutsideLinksSoak, EveryAddressFollowsAGateSolvedForItOnEverySystem) {
  int opened = 0, refused = 0;
  for (const SystemKind system : {SystemKind::kAndroid, SystemKind::kIos, SystemKind::kWindows}) {
    SCOPED_TRACE(std::string(systemName(system)));
    const Tally t = playAndWitness(system, playFrames());
    std::string line;
    for (const auto& [caller, n] : t.opened) {
      line += " " + caller + " opened " + std::to_string(n);
      opened += n;
    }
    for (const auto& [caller, n] : t.refused) {
      line += " " + caller + " refused " + std::to_string(n);
      refused += n;
    }
    std::printf("links on %s:%s; parent corner %d\n", std::string(systemName(system)).c_str(),
                line.c_str(), t.corner_links);
  }
  EXPECT_GT(opened, 0) << "no link was ever opened: the play never reached one";
  EXPECT_GT(refused, 0) << "no link's gate was ever failed";
}

}  // namespace
}  // namespace tt::game
