// Dialogs on the menu: built a frame after they open, the parts of each
// kind, the ways they close and what their buttons do.
#include "app/headless_session.h"
#include "game/top/app_controller.h"
#include "game/ui/btn_close.h"
#include "game/ui/dlg.h"
#include "game/ui/screen_locker.h"
#include "game/ui/text_table.h"
#include "tests/support/boot.h"
#include "tests/support/grown_ups.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tt::game {
namespace {

using app::Session;
using headless::HeadlessPlatform;
using platform::RunConfig;

// Frames stepped after a tap on a button before a test looks at what the button did; the two
// frames of the tap itself come on top.
constexpr int kSqueezeFrames = 9;

// Each test boots a session of its own to the menu and steps it by hand, so it can look at the
// dialog between two frames. Dialogs are opened by notification and worked by touches or keys; the
// results are read from entity counts, debug lines and the trace.
class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunConfig c;
    c.data_dir = dir_.path();
    s_ = std::make_unique<Session>(c);
    // Set before the boot, so that the lines urls() reads back are kept from the first frame on.
    s_->platform().trace().setKeep(true);
    ASSERT_TRUE(testing::bootToMenu(*s_));
  }
  World& world() { return s_->world(); }
  App& app() { return s_->app(); }
  template <class T>
  int count() {
    return world().count(world().types().idOf<T>());
  }
  // Sums the window and the five kinds of part, so 0 means that a closed dialog left nothing
  // behind.
  int parts() {
    return count<dlg>() + count<dlg_btn>() + count<dlg_text>() + count<dlg_pic>() +
           count<screen_locker>() + count<btn_close>();
  }
  // Opens a dialog through a notification, in the next frame's handlers.
  void open(std::string_view kind) {
    s_->step([&](HeadlessPlatform& p) {
      p.notify({{"service", "dev"}, {"event", "dialog"}, {"kind", std::string(kind)}});
    });
  }
  // Press and release go into separate frames, so a tap moves the session on by two.
  void tapAt(float x, float y) {
    s_->step([&](HeadlessPlatform& p) { p.touch(0, x, y, true); });
    s_->step([&](HeadlessPlatform& p) { p.touch(0, x, y, false); });
  }
  template <class T>
  T& first() {
    return testing::existing(dynamic_cast<T*>(world().first(world().types().idOf<T>())),
                             "dialog part");
  }
  // Counts from the start of the session, so a second refusal in one test brings the total to 2.
  int debugCount(std::string_view prefix) {
    const auto& lines = s_->platform().debugLines();
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
  }
  // Addresses come in trace order, with back() the latest. They add up over the whole test, so
  // callers compare sizes. A line that is not JSON throws and fails the test.
  std::vector<std::string> urls() {
    std::vector<std::string> out;
    for (const std::string& line : s_->platform().trace().lines()) {
      const auto j = nlohmann::json::parse(line);
      if (j.contains("url")) out.push_back(j["url"]);
    }
    return out;
  }

  // Declared before the session, so it is destroyed after it and the folder outlives its user.
  testing::TempDir dir_{"tt-dialogs"};
  std::unique_ptr<Session> s_;
};

TEST_F(DialogsTest, EachKindIsBuiltAFrameAfterItOpensWithItsParts) {
  const struct {
    const char* kind;
    int buttons, texts, pics;
    std::vector<int> slots;  // of the buttons' labels, then the text
  } kinds[] = {
      {"no_inet", 1, 1, 1, {kSlotOk, kSlotNoInternet}},
      {"exit", 1, 1, 0, {kSlotOk, kSlotExit}},
      {"rate_us", 2, 1, 1, {kSlotRateUs, kSlotLeaveFeedback, kSlotLikeGame}},
  };
  // No dialog is closed between rounds: each open replaces the one before, so the counts belong to
  // the new kind alone.
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    open(k.kind);
    EXPECT_EQ(count<dlg>(), 1);
    EXPECT_EQ(parts(), 1) << "only the window in its first frame";
    s_->step();
    EXPECT_EQ(count<dlg_btn>(), k.buttons);
    EXPECT_EQ(count<dlg_text>(), k.texts);
    EXPECT_EQ(count<dlg_pic>(), k.pics);
    EXPECT_EQ(count<screen_locker>(), 1);
    EXPECT_EQ(count<btn_close>(), 1);
    std::vector<ImageId> labels;
    world().forEachOf<dlg_btn>([&](dlg_btn& b) { labels.push_back(b.spr); });
    labels.push_back(first<dlg_text>().spr_text);
    std::vector<ImageId> expected;
    for (int slot : k.slots) expected.push_back(app().g.spr_text[static_cast<size_t>(slot)]);
    EXPECT_EQ(labels, expected);
    // Equal handles could still both name an image that is not there.
    for (ImageId image : labels) EXPECT_TRUE(world().images().exists(image));
  }
}

TEST_F(DialogsTest, OpeningASecondDialogRemovesTheFirstWithAllItsParts) {
  open("rate_us");
  s_->step();
  open("exit");
  // A built rate_us dialog has 7 parts: window, two buttons, text, picture, locker and close
  // button. Only the new window may remain.
  EXPECT_EQ(parts(), 1);
  EXPECT_EQ(first<dlg>().name, "exit");
  s_->step();
  EXPECT_EQ(count<dlg_btn>(), 1);
}

TEST_F(DialogsTest, BackKeyLockerAndCloseButtonCloseTheDialogAndKeepTheRunGoing) {
  const struct {
    const char* way;
    // Run only after the dialog is built, since the close button has to exist when it is looked
    // up.
    std::function<void()> close;
  } ways[] = {
      {"back key", [&] { s_->step([](HeadlessPlatform& p) { p.key("back"); }); }},
      {"locker beside the window", [&] { tapAt(20, 560); }},
      {"close button",
       [&] {
         const btn_close& c = first<btn_close>();
         tapAt(c.x, c.y);
         for (int i = 0; i < kSqueezeFrames; ++i) s_->step();
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    open("exit");
    s_->step();
    ASSERT_EQ(count<dlg_btn>(), 1);
    w.close();
    EXPECT_EQ(parts(), 0);
    // The exit dialog is used because its own button quits, so a way of closing that ran that
    // action would show here.
    EXPECT_FALSE(world().quitRequested());
  }
  EXPECT_EQ(count<dlg>(), 0) << "the back key that closed it opened no exit dialog";
}

TEST_F(DialogsTest, TapsOnTheTextAndPictureDoNothing) {
  open("no_inet");
  s_->step();
  const dlg_text& text = first<dlg_text>();
  const dlg_pic& pic = first<dlg_pic>();
  // Positions are copied before the first tap, so the loop does not depend on the parts still
  // being there.
  const float spots[][2] = {{text.x, text.y}, {pic.x, pic.y}};
  for (const auto& at : spots) {
    tapAt(at[0], at[1]);
    EXPECT_EQ(count<dlg>(), 1);
  }
}

TEST_F(DialogsTest, ButtonsRunTheirActionsAfterTheSqueeze) {
  // The rating dialog's buttons lead out of the game: each closes the
  // dialog, and its address opens only behind a solved parental gate.
  for (const int ind : {1, 0}) {
    SCOPED_TRACE(ind == 0 ? "rate" : "feedback");
    open("rate_us");
    s_->step();
    const dlg_btn* button = nullptr;
    world().forEachOf<dlg_btn>([&](dlg_btn& b) { button = b.ind == ind ? &b : button; });
    ASSERT_NE(button, nullptr);
    // The second round starts with the first round's address already in the trace.
    const size_t opened = urls().size();
    tapAt(button->x, button->y);
    for (int i = 0; i < kSqueezeFrames; ++i) s_->step();
    EXPECT_EQ(count<dlg>() + count<dlg_btn>(), 0) << "the dialog closes for the gate";
    EXPECT_EQ(urls().size(), opened);
    // Feedback goes first because rating leaves this at 1; in the other order the second round
    // would fail here.
    EXPECT_EQ(getNumber(app().g.setting, "rate"), 0);
    const gate_answer_btn* right = testing::gateAnswer(world(), true);
    ASSERT_NE(right, nullptr) << "the gate opens";
    tapAt(right->x, right->y);
    for (int i = 0; i < kSqueezeFrames; ++i) s_->step();
    ASSERT_FALSE(urls().empty());
    EXPECT_EQ(urls().back(), ind == 0 ? "market://details?id=" + std::string(package_name())
                                      : "mailto:" + std::string(support_mail()));
  }
  EXPECT_EQ(urls().size(), 2u);
  EXPECT_EQ(getNumber(app().g.setting, "rate"), 1);
  EXPECT_EQ(getNumber(app().storage.load("setting.json").value_or(ValueMap{}), "rate"), 1);

  // Comes last, as it ends with the game asked to quit.
  open("exit");
  s_->step();
  const dlg_btn& yes = first<dlg_btn>();
  tapAt(yes.x, yes.y);
  for (int i = 0; i < kSqueezeFrames; ++i) s_->step();
  EXPECT_TRUE(world().quitRequested());
}

TEST_F(DialogsTest, AnUnknownKindWritesOneDebugLineAndOpensNothing) {
  open("no_such_kind");
  s_->step();
  EXPECT_EQ(parts(), 0);
  EXPECT_EQ(debugCount("dlg: no dialog of kind"), 1);
  // A creator that sets the name itself is refused at the build.
  auto* window = world().create<dlg>(512, 287.5f, kDialogDepth);
  window->name = "nothing";
  s_->step();
  // One more frame shows that the refusal is not written again: the total stays at 2, one for the
  // notification and one for this window.
  s_->step();
  EXPECT_EQ(parts(), 0);
  EXPECT_EQ(debugCount("dlg: no dialog of kind"), 2);
}

}  // namespace
}  // namespace tt::game
