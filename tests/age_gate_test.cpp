// The age gate over the headless platform: the consent notifications, the
// window, the picker and Confirm, and consent_info.
#include "app/headless_session.h"
#include "game/age/age_input.h"
#include "game/age/age_input_controller.h"
#include "game/age/age_texts.h"
#include "game/age/consent_info.h"
#include "game/menus/menu_buttons.h"
#include "tests/support/boot.h"
#include "tests/support/grown_ups.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tt::game {
namespace {

using app::Session;
using headless::HeadlessPlatform;
using nlohmann::json;

// The two notes differ only in `action`: `age_gate` marks the gate as asked for, `ready` leads to
// the consent report.
const json kAskForGate = {{"service", "ads"}, {"kind", "consent"}, {"action", "age_gate"}};
const json kConsentReady = {{"service", "ads"}, {"kind", "consent"}, {"action", "ready"}};

// Taps are given as offsets from this point: (0, 140) hits Confirm, (85, 155) the picker's OK, and
// 80 up or down is one picker row.
constexpr float kCx = kAgeWindowX, kCy = kAgeWindowY;

// One run of the game on a given data directory. Input helpers each pass their change through
// `s->step`, so game time moves only when a helper or a test steps. A second Gate on the same
// directory acts as the next run of that installation; the directory must outlive the Gate, so
// tests declare it first.
class Gate {
 public:
  explicit Gate(const std::filesystem::path& data, std::string lang = "en") {
    platform::RunConfig c;
    c.data_dir = data;
    c.device_lang = std::move(lang);
    c.assets_copied_frame = c.connection_ready_frame = c.remote_config_frame = -1;
    s = std::make_unique<Session>(c);
    // Set before `boot()`, so that lines traced while booting can be read as well.
    s->platform().trace().setKeep(true);
    s->boot();
  }
  App& app() { return s->app(); }
  World& world() { return s->world(); }
  template <class T>
  T* one() {
    // The cast relies on the lookup by T's own type id. The tests read null as "none in the
    // world".
    return static_cast<T*>(world().first(world().types().idOf<T>()));
  }
  void notify(const json& note) {
    s->step([&](HeadlessPlatform& p) { p.notify(note); });
  }
  void down(float x, float y, int finger = 0) {
    // The finger stays down over later steps until `up` is called with the same index.
    s->step([&](HeadlessPlatform& p) { p.touch(finger, x, y, true); });
  }
  void up(int finger = 0) {
    s->step([&](HeadlessPlatform& p) { p.release(finger); });
  }
  // Takes two steps, since press and release fall in separate frames.
  void tap(float x, float y, int finger = 0) {
    down(x, y, finger);
    up(finger);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) s->step();
  }
  // Taps the picker `dy` below its centre line and waits for the glide.
  void tapPicker(float dy) {
    tap(kCx, kCy + dy);
    // Enough for a tap's glide: one row moves for 8 frames and three rows for 15.
    steps(20);
  }
  void pickerOk() {
    tap(kCx + 85, kCy + 155);
    s->step();
  }
  std::vector<json> trace(std::string_view key) {
    return testing::traced(s->platform().trace(), key);
  }
  // Gives the documents in trace order, from the start or from the last `clearLines()`. A line
  // without `doc` gives an empty string, so it still counts.
  std::vector<std::string> adsEvents() {
    std::vector<std::string> docs;
    for (const json& j : trace("analytics"))
      if (j["analytics"] == "ads_counter") docs.push_back(j.value("doc", ""));
    return docs;
  }
  std::unique_ptr<Session> s;
};

TEST(AgeGate, ConsentFlowLeadsThroughTheGateBackToTheMenu) {
  testing::TempDir dir("tt-age");
  Gate g(dir.path());
  ASSERT_TRUE(testing::bootToMenu(*g.s));
  const Ids& ids = g.app().ids;
  g.notify(kAskForGate);
  EXPECT_EQ(g.app().g.show_age_window, kAgeGateAsked);
  g.notify(kAskForGate);  // a second request changes nothing
  EXPECT_EQ(g.app().g.show_age_window, kAgeGateAsked);
  EXPECT_EQ(g.world().screen(), ids.rm_menu) << "the gate waits for the next menu start";

  // The request alone moves nothing. Starting the menu again makes it forward to the gate, which
  // takes one step for the menu and one for the gate.
  g.world().gotoScreen(ids.rm_menu);
  g.s->step();
  g.s->step();
  ASSERT_EQ(g.world().screen(), ids.rm_age_input);
  EXPECT_EQ(g.app().g.show_age_window, kAgeGateShown);
  // The reference is good only while the gate screen lasts, so nothing reads it after the final
  // Confirm.
  auto& window = testing::existing(g.one<age_input_window>(), "window");
  // Comparing the whole list also proves that booting and the repeated request sent no other ads
  // event.
  EXPECT_EQ(g.adsEvents(), std::vector<std::string>{R"({"age_gate":"age_request"})"});
  EXPECT_TRUE(g.s->platform().mixer().paused());

  // Confirm without a year opens the picker; a press on the field opens no
  // second one.
  g.tap(kCx, kCy + 140);
  g.steps(10);
  ASSERT_NE(g.one<age_input_list>(), nullptr);
  g.tap(kCx + 130, kCy);
  EXPECT_EQ(g.world().count(g.world().types().idOf<age_input_list>()), 1);

  // The placeholder row refuses OK; one row down is age 14.
  g.steps(5);
  g.pickerOk();
  ASSERT_NE(g.one<age_input_list>(), nullptr) << "OK on \"----\" does nothing";
  // The placeholder is row 14, so rows after it stand for their number less one: a tap 80 below
  // glides to row 15, which is age 14.
  g.tapPicker(80);
  g.pickerOk();
  EXPECT_EQ(g.one<age_input_list>(), nullptr);
  EXPECT_FALSE(window.start);
  EXPECT_EQ(window.age, 14);

  // Reopened, the picker starts on 14 without the placeholder: one row up is 13.
  g.tap(kCx, kCy);
  auto& picker = testing::existing(g.one<age_input_list>(), "picker");
  EXPECT_FALSE(picker.ph.first_choose);
  EXPECT_EQ(picker.age, 14);
  g.steps(5);
  // Without the placeholder a row's number is its age, so one row up from 14 is 13.
  g.tapPicker(-80);
  g.pickerOk();
  EXPECT_EQ(window.age, 13);

  // Drops the earlier `age_request`, so that the checks below see only what Confirm causes.
  g.s->platform().trace().clearLines();
  g.tap(kCx, kCy + 140);
  g.steps(10);
  EXPECT_TRUE(testing::stepUntilSettledOn(*g.s, ids.rm_menu));
  bool age_set = false;
  // `json{13}` is the array [13], the form in which call arguments are traced. With several such
  // calls the last one decides.
  for (const json& j : g.trace("service"))
    if (j["service"] == "ads" && j["call"] == "ads_set_age") age_set = j["args"] == json{13};
  EXPECT_TRUE(age_set);
  // 13 is reported as not adult, while the scenario test's 14 is; the limit lies between them.
  EXPECT_EQ(g.adsEvents(), (std::vector<std::string>{R"({"age_gate":{"age_input":"13"}})",
                                                     R"({"age_gate":{"adult":"false"}})"}));
  EXPECT_FALSE(g.s->platform().mixer().paused());
  EXPECT_NE(g.one<btn_game1>(), nullptr) << "the menu is built";
}

TEST(AgeGate, OkWaitsForTheFingerAndTheGlide) {
  testing::TempDir dir("tt-age");
  Gate g(dir.path());
  ASSERT_TRUE(testing::bootToMenu(*g.s));
  ASSERT_TRUE(testing::moveTo(*g.s, g.app().ids.rm_age_input));
  g.tap(kCx, kCy);
  g.steps(5);
  auto& picker = testing::existing(g.one<age_input_list>(), "picker");
  // Moves off the placeholder first, as OK is refused there anyway and would hide the reason
  // tested here.
  g.tapPicker(80);
  g.down(kCx, kCy);  // finger down on the rows
  // A second finger presses OK while finger 0 still holds the rows.
  g.tap(kCx + 85, kCy + 155, 1);
  EXPECT_TRUE(g.world().exists(picker.id())) << "refused while the finger is down";
  g.up();
  g.tap(kCx, kCy + 80);  // a new glide starts
  EXPECT_TRUE(picker.ph.moving());
  // The tap takes two frames and a one-row glide moves for 8, so the release comes before the rows
  // rest.
  g.tap(kCx + 85, kCy + 155);
  EXPECT_TRUE(g.world().exists(picker.id())) << "refused while the rows move";
}

TEST(AgeGate, PrivacyLinkOpensThePolicyBehindTheGate) {
  testing::TempDir dir("tt-age");
  Gate g(dir.path());
  ASSERT_TRUE(testing::bootToMenu(*g.s));
  ASSERT_TRUE(testing::moveTo(*g.s, g.app().ids.rm_age_input));
  const auto& link = testing::existing(g.one<age_input_link>(), "link");
  const Entity::Box box = link.bbox();
  EXPECT_NEAR(box.left, g.world().view.x + 20, 2);
  g.tap(link.x, link.y);
  // The tap on the link must open only the parental gate; the address is traced after the right
  // answer is pressed.
  EXPECT_TRUE(g.trace("url").empty()) << "the policy opens behind the parental gate";
  const auto& right = testing::existing(testing::gateAnswer(g.world(), true), "gate");
  g.tap(right.x, right.y);
  g.steps(testing::kPressFrames);
  const auto urls = g.trace("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["url"], std::string(privacy_policy_url(SystemKind::kWindows)));
  EXPECT_EQ(g.adsEvents().back(), R"({"age_gate":"policy_link"})");
}

// Also when a folder stood where consent_info goes: it is replaced, not
// left to make every run report the consent again.
TEST(AgeGate, ConsentIsReportedOncePerInstallation) {
  for (const bool folder_first : {false, true}) {
    // A fresh directory for each variant, but shared by its two runs, so that the second finds
    // what the first wrote.
    testing::TempDir dir("tt-age");
    // The inner folder makes it non-empty, so removing it takes a recursive delete.
    if (folder_first)
      std::filesystem::create_directories(dir.path() / std::string(kConsentInfoFile) / "inside");
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(std::to_string(run) + (folder_first ? ", a folder in its place" : ""));
      Gate g(dir.path());
      g.notify(kConsentReady);
      // The repeat shows that a second notification within the same run is not reported either.
      g.notify(kConsentReady);
      int reports = 0;
      for (const std::string& doc : g.adsEvents())
        if (doc.find("\"consent\"") != std::string::npos) ++reports;
      EXPECT_EQ(reports, run == 0 ? 1 : 0);
      EXPECT_EQ(read_consent_init(g.s->platform().files()), 1);
    }
  }
}

// The table fixes the reading rules: only `[consent]` counts, a later `init` overrides an earlier
// one, even from a reopened section, and `:` works like `=`. Spaces and carriage returns are
// ignored, and a missing or malformed value reads as 0.
TEST(AgeGate, ConsentInfoReadsInitAndKeepsOtherLines) {
  const struct {
    const char* text;
    int init;
  } reads[] = {
      {"", 0},
      {"[consent]\ninit=1\n", 1},
      {"[consent]\ninit = 1\n", 1},
      {"[other]\ninit=1\n", 0},
      {"[consent]\ninit=yes\n", 0},
      {"not ini at all [", 0},
      {"[consent]\ninit=1\ninit=0\n", 0},
      {"[consent]\ninit=0\n[other]\n[consent]\ninit=1\n", 1},
      {" [consent] \r\n  init : 1\r\n", 1},
      {"[consent]\ninit=12x\n", 0},
      {"[consent]\ninit\n", 0},
  };
  for (const auto& r : reads) EXPECT_EQ(consent_init(r.text), r.init) << r.text;
  // The value is replaced in place and written as `init = 1`; the comment, the other section and
  // `y=3` keep their order.
  const std::string kept = with_consent_init("; note\n[other]\nx=2\n[consent]\ninit=0\ny=3\n", 1);
  EXPECT_EQ(kept, "; note\n[other]\nx=2\n[consent]\ninit = 1\ny=3\n");
  // Without a `[consent]` section one has to be added, which reading the result back proves.
  EXPECT_EQ(consent_init(with_consent_init("[other]\nx=2\n", 1)), 1);
}

TEST(AgeGate, EveryLanguageHasItsTextsAndAnyOtherCodeReadsEnglish) {
  const struct {
    const char* code;
    const char* confirm;
  } cases[] = {{"de", "Bestätigen"}, {"es", "Confirmar"},   {"fr", "Confirmer"},
               {"it", "Conferma"},   {"pl", "Potwierdź"},   {"pt", "Confirmar"},
               {"en", "Confirm"},    {"ru", "Подтвердить"}, {"zh", "确认"},
               {"XX", "Confirm"},    {"sv", "Confirm"}};
  for (const auto& c : cases) EXPECT_EQ(age_texts(c.code).confirm, c.confirm) << c.code;
  EXPECT_EQ(age_texts("fr").ok, "D'accord");
  const LocData& data = shippedLocData();
  const AgeTexts en = age_texts("en");
  // The codes come from the shipped data, so a newly added language is checked without extending
  // the table above.
  for (std::string_view code : data.languages) {
    const AgeTexts t = age_texts(code);
    for (std::string_view text : {t.year, t.ok, t.cancel, t.confirm, t.privacy, t.message}) {
      EXPECT_FALSE(text.starts_with("age_")) << code << ": " << text;
    }
    if (code != "en") {
      // An unknown code falls back to English, so an equal message gives away a language without
      // its own texts. Short words would not do, as languages can share them: Spanish and
      // Portuguese both have "Confirmar".
      EXPECT_NE(t.message, en.message) << code << " reads English";
    }
  }
  // The Spanish message speaks to the parent as every Spanish text does
  // (tú), and neither it nor the Portuguese one configures a configuration.
  EXPECT_EQ(age_texts("es").message.find("sus hijos"), std::string_view::npos);
  EXPECT_EQ(age_texts("es").message.find("seleccione"), std::string_view::npos);
  for (const char* code : {"es", "pt"})
    EXPECT_EQ(age_texts(code).message.find("configure"), std::string_view::npos) << code;
}

}  // namespace
}  // namespace tt::game
