// The app controller's prompts over several runs in one data folder: the
// rating every third run (also when the age gate takes the first menu
// arrival) and the flexible update prompt over simulated dates, its
// outcomes sent by hand (the stand-in's own reports are off here).
#include "app/headless_session.h"
#include "game/top/app_controller.h"
#include "game/ui/dlg.h"
#include "game/ui/screen_locker.h"
#include "tests/support/boot.h"
#include "tests/support/grown_ups.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tt::game {
namespace {

using app::Session;
using nlohmann::json;
using platform::RunConfig;

class PromptsTest : public ::testing::Test {
 protected:
  // A new run in the fixture's folder, not booted yet.
  Session& newRun(SystemKind system, DateTime start = DateTime::fromCivil(2026, 1, 1, 12, 0, 0)) {
    RunConfig c;
    c.system = system;
    c.data_dir = dir_.path();
    c.start_time = start;
    c.update.outcome = services::UpdateOutcome::kNone;
    s_ = std::make_unique<Session>(c);
    s_->platform().trace().setKeep(true);
    return *s_;
  }
  // A new run booted to the menu.
  Session& run(SystemKind system, DateTime start = DateTime::fromCivil(2026, 1, 1, 12, 0, 0)) {
    newRun(system, start);
    EXPECT_TRUE(testing::bootToMenu(*s_));
    for (int i = 0; i < 2 * kUpdateCheckDelay; ++i) s_->step();  // past the update check
    return *s_;
  }
  std::vector<json> serviceCalls(std::string_view call) const {
    std::vector<json> out;
    for (const std::string& line : s_->platform().trace().lines()) {
      json j = json::parse(line);
      if (j.value("call", "") == call) out.push_back(std::move(j));
    }
    return out;
  }
  int rateDialogs() {
    int n = 0;
    s_->world().forEachOf<dlg>([&](dlg& d) { n += d.name == "rate_us" ? 1 : 0; });
    return n;
  }
  // Leaves the menu for the parent corner and comes back, as a player does.
  void revisitMenu() {
    const Ids& ids = s_->app().ids;
    ASSERT_TRUE(testing::moveTo(*s_, ids.rm_parental));
    ASSERT_TRUE(testing::moveTo(*s_, ids.rm_menu));
    s_->step();
  }

  testing::TempDir dir_{"tt-prompts"};
  std::unique_ptr<Session> s_;
};

TEST_F(PromptsTest, AndroidOffersTheRatingOnRunThreeOnlyOnTheFirstArrivalAndNeverAfterRating) {
  const int expected_dialogs[] = {0, 0, 1, 0, 0};
  for (int runs = 1; runs <= 5; ++runs) {
    run(SystemKind::kAndroid);
    ASSERT_EQ(s_->app().g.run_count, runs);
    EXPECT_EQ(rateDialogs(), expected_dialogs[runs - 1]) << "run " << runs;
    dialog_ok(s_->app());
    s_->step();
    revisitMenu();
    EXPECT_EQ(rateDialogs(), 0) << "later arrival, run " << runs;
  }
  run(SystemKind::kAndroid);  // run 6: asked again ...
  ASSERT_EQ(rateDialogs(), 1);
  rate_app(s_->app());
  s_->step();
  EXPECT_EQ(rateDialogs(), 0);
  // The rating page opens behind the parental gate; "rate" is kept once it has.
  testing::existing(testing::gateAnswer(s_->world(), true), "gate").runUser(kActivate);
  s_->step();
  for (int runs = 7; runs <= 9; ++runs) run(SystemKind::kAndroid);  // ... and after "rate" never
  EXPECT_EQ(s_->app().g.run_count, 9);
  EXPECT_EQ(rateDialogs(), 0);
}

TEST_F(PromptsTest, AgeGateRedirectSpendsTheRatingCheckAndTheDialogEndsWithTheMenu) {
  run(SystemKind::kAndroid);
  run(SystemKind::kAndroid);
  newRun(SystemKind::kAndroid).boot();  // run 3
  const Ids& ids = s_->app().ids;
  s_->app().g.show_age_window = 1;  // the ads service asked for the age gate
  World& w = s_->world();
  while (w.screen() != ids.rm_menu) {
    ASSERT_LT(s_->nextFrame(), static_cast<uint64_t>(testing::kSettleFrameLimit));
    s_->step();
  }
  // The menu started (its creation step already redirects): the check ran.
  EXPECT_EQ(w.pendingScreen(), ids.rm_age_input);
  EXPECT_EQ(rateDialogs(), 1);
  const auto* controller =
      static_cast<const appController*>(w.first(w.types().idOf<appController>()));
  ASSERT_NE(controller, nullptr);
  EXPECT_FALSE(controller->first_start);
  ASSERT_TRUE(testing::stepUntilSettledOn(*s_, ids.rm_age_input));
  EXPECT_EQ(rateDialogs(), 0);
  EXPECT_EQ(w.count(w.types().idOf<screen_locker>()), 0);
  ASSERT_TRUE(testing::moveTo(*s_, ids.rm_menu));  // the gate done
  s_->steps(2);
  EXPECT_EQ(rateDialogs(), 0);
}

TEST_F(PromptsTest, IosAsksTheSystemReviewPromptOnRunsThreeAndSixWhateverRate) {
  for (int runs = 1; runs <= 6; ++runs) {
    run(SystemKind::kIos);
    if (runs == 2) rate_app(s_->app());
    const size_t expected = runs % 3 == 0 ? 1 : 0;
    EXPECT_EQ(serviceCalls("review_prompt").size(), expected) << "run " << runs;
    EXPECT_EQ(rateDialogs(), 0);
  }
}

TEST_F(PromptsTest, FlexibleUpdateWaitsTwoDaysAfterACloseAndStopsAfterTwoUntilLastVersion) {
  const DateTime day0 = DateTime::fromCivil(2026, 3, 1, 9, 0, 0);
  const struct {
    double day;
    const char* outcome;  // sent after the menu visit; nullptr: none
    bool offered;
  } visits[] = {
      {0, "Flexible_close", true},    {1, nullptr, false},  {1.9, nullptr, false},
      {2.5, "Flexible_close", true},  {5, nullptr, false},  {40, "Last_ver", false},
      {40.1, "Flexible_close", true}, {41, nullptr, false}, {43, nullptr, true},
  };
  for (const auto& v : visits) {
    run(SystemKind::kAndroid, day0.plusDays(v.day));
    const std::vector<json> prompts = serviceCalls("update_prompt");
    ASSERT_EQ(prompts.size(), v.offered ? 1u : 0u) << "day " << v.day;
    if (v.offered) {
      EXPECT_EQ(prompts[0]["service"], "update");
      EXPECT_EQ(prompts[0]["args"], json::array({0}));
    }
    if (v.outcome) {
      s_->step([&](headless::HeadlessPlatform& p) {
        p.notify({{"service", "update"}, {"event", v.outcome}});
      });
    }
  }
}

}  // namespace
}  // namespace tt::game
