// The ads stand-in's consent flow and the promotion stand-in, called
// directly: what each answers and posts.
#include "platform/common/disk_files.h"
#include "platform/services/ads_sdk.h"
#include "platform/services/promo_service.h"
#include "platform/services/stand_ins.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tt::services {
namespace {

// Posts kept with their delays; later steps of a stand-in run when a test
// lets the time pass (due).
struct Posts final : Outbox {
  // Notes from post() are recorded at once with their delay as a number, so tests can compare
  // both. Producers wait in the second list and run only through due().
  std::vector<std::pair<Json, int>> posted;
  std::vector<std::pair<Producer, int>> waiting;
  void post(Json note, int delay) override { posted.emplace_back(std::move(note), delay); }
  void postWhenDue(Producer make, int delay) override {
    waiting.emplace_back(std::move(make), delay);
  }
  bool online() const override { return true; }
  // Runs the producers due within `frames` of their posting, in order.
  void due(int frames) {
    // The list is moved out first because a producer may queue another step while it runs. That
    // one lands in waiting and is left for a later call instead of disturbing the loop.
    auto now = std::move(waiting);
    waiting.clear();
    for (auto& [make, delay] : now)
      if (delay <= frames)
        make();
      else
        waiting.emplace_back(std::move(make), delay);
  }
};

TEST(ConsentStandIn, AdsInitStartsTheChosenFlow) {
  const Json gate = {{"service", "ads"}, {"kind", "consent"}, {"action", "age_gate"}};
  const Json ready = {{"service", "ads"}, {"kind", "consent"}, {"action", "ready"}};
  // Posts are compared in order and with their delays. In the age gate flow the gate comes before
  // ready, but both are posted by ads_init itself, so ready doesn't wait for an age to be given.
  const struct {
    AdsConsent flow;
    std::vector<std::pair<Json, int>> posted;
  } cases[] = {
      {AdsConsent::kNone, {}},
      {AdsConsent::kConsent, {{ready, 20}}},
      {AdsConsent::kAgeGate, {{gate, 20}, {ready, 20}}},
  };
  for (const auto& c : cases) {
    AdsSdkSettings s;
    s.consent = c.flow;
    s.consent_value = "tcf:CP1";
    AdsSdk sdk(s);
    Posts out;
    sdk.call("ads_init", Json::array({"00000000a", 0}), out);
    EXPECT_EQ(out.posted, c.posted);
    // The stored consent text is returned whichever flow was chosen, even the one that posts
    // nothing.
    EXPECT_EQ(sdk.call("ads_read_consent", Json::array(), out), "tcf:CP1");
    EXPECT_EQ(sdk.call("ads_set_age", Json::array({44}), out), nullptr);
    EXPECT_EQ(sdk.age(), 44);
  }
}

TEST(PromoStandIn, AnswersFromItsSettingsAndSeesTheInterstitial) {
  testing::TempDir dir("tt-promo-stand-in");
  platform::DiskFiles files(dir.path());
  PromoSettings settings;
  settings.life_seconds = 3;
  auto all = makeStandIns(files, {}, {}, settings);
  Service* ads = nullptr;
  Service* promo = nullptr;
  for (auto& s : all) {
    if (s->name() == "ads") ads = s.get();
    if (s->name() == "promo") promo = s.get();
  }
  ASSERT_TRUE(ads && promo);
  Posts out;
  EXPECT_EQ(promo->call("promo_init", Json::array({0}), out), nullptr);
  EXPECT_EQ(out.posted,
            (std::vector<std::pair<Json, int>>{{{{"service", "promo"}, {"event", "ready"}}, 30}}));
  EXPECT_EQ(promo->call("promo_validate", Json::array(), out), true);
  EXPECT_EQ(promo->call("promo_get", Json::array(), out), "tiny_drums");
  EXPECT_EQ(promo->call("promo_life", Json::array(), out), 3);
  EXPECT_EQ(promo->call("promo_pause", Json::array(), out), 10);
  // The answer is passed straight back as the key for the icon; a different key gives null.
  const Json picture = promo->call("promo_picture", Json::array(), out);
  EXPECT_EQ(promo->call("promo_icon", Json::array({picture}), out), "UI/promo/icon.png");
  EXPECT_EQ(promo->call("promo_icon", Json::array({"other"}), out), nullptr);

  EXPECT_EQ(promo->call("promo_is_playing_ad", Json::array(), out), false);
  // Default settings serve as the source of the delays, so the test follows them if they change.
  const AdsSdkSettings timing;
  ads->call("ads_interstitial_load", Json::array(), out);
  // The load has to finish before the show is asked for. An ad counts as playing only once the
  // shown step has run, not from the call.
  out.due(timing.interstitial_load_frames);
  ads->call("ads_interstitial_show", Json::array({""}), out);
  out.due(timing.shown_frames);
  EXPECT_EQ(promo->call("promo_is_playing_ad", Json::array(), out), true);
  // The limit is the sum of both delays because due() measures from the posting, not from the
  // previous call. With the close step run, the promotion sees no ad again.
  out.due(timing.shown_frames + timing.closed_frames);
  EXPECT_EQ(promo->call("promo_is_playing_ad", Json::array(), out), false);
}

}  // namespace
}  // namespace tt::services
