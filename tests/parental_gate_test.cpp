// The parental gate over the menu: its task, how it closes, and how a
// correct answer leads on.
#include "game/menus/parental_gate.h"
#include "game/base/free_res.h"
#include "game/base/navigation.h"
#include "game/menus/menu_buttons.h"
#include "game/ui/btn_close.h"
#include "game/ui/dlg.h"
#include "game/ui/screen_locker.h"
#include "tests/support/boot.h"
#include "tests/support/grown_ups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tt::game {
namespace {

using testing::GrownUps;
using testing::kPressFrames;

// The gate's reports carry the type name of the entity that opened it, here the menu's
// btnParental. In the solve report "0" stands for a gate closed without the right answer and "1"
// for a solved one.
constexpr const char* kEnter = R"({"capcha":{"enter":"btnParental"}})";
constexpr const char* kFailed = R"({"capcha":{"solve_capcha":{"btnParental":"0"}}})";
constexpr const char* kSolved = R"({"capcha":{"solve_capcha":{"btnParental":"1"}}})";

// Runs fixed seeds, so a failure repeats and the scoped trace names its seed. The many seeds are
// there to reach the rare ends of the range, 10 + 0 and 0 + 10, which an off-by-one in the draw
// would lose.
TEST(ParentalGateTest, EveryTaskHasFourDistinctAnswersWithTheSumAtMostTen) {
  std::set<int> sums;
  bool ten_plus_zero = false, zero_plus_ten = false;
  for (uint64_t seed = 0; seed < 20000; ++seed) {
    Random r;
    r.seed(seed);
    const GateTask t = make_gate_task(r);
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Assertions, not expectations, so that a broken rule stops at the first bad seed instead of
    // reporting thousands.
    ASSERT_GE(t.num1, 0);
    ASSERT_GE(t.num2, 0);
    ASSERT_EQ(t.num3, t.num1 + t.num2);
    ASSERT_LE(t.num3, kGateMaxSum);
    // The set drops duplicates, so equal sizes mean distinct answers. It is also sorted, which
    // makes its first and last elements the smallest and largest answer.
    const std::set<int> distinct(t.answers.begin(), t.answers.end());
    ASSERT_EQ(distinct.size(), t.answers.size());
    ASSERT_TRUE(distinct.count(t.num3));
    ASSERT_GE(*distinct.begin(), 0);
    ASSERT_LE(*distinct.rbegin(), kGateMaxSum);
    sums.insert(t.num3);
    ten_plus_zero |= t.num1 == 10;
    zero_plus_ten |= t.num1 == 0 && t.num2 == 10;
    if (t.num1 == 10) {
      ASSERT_EQ(t.num2, 0);
    }
  }
  EXPECT_EQ(sums.size(), 11u) << "every sum from 0 to 10 comes up";
  EXPECT_TRUE(ten_plus_zero);
  EXPECT_TRUE(zero_plus_ten);
}

TEST(ParentalGateTest, TheSeedReproducesTheTask) {
  // Plays a whole new game per seed and returns the question with the answers in button order, so
  // a changed order counts as a different task. If the gate does not open it returns an empty
  // string.
  const auto task_of = [](uint64_t seed) {
    GrownUps m(1024, 575, seed);
    const captcha* gate = m.openGate();
    std::vector<int> shown;
    m.world().forEachOf<gate_answer_btn>([&](gate_answer_btn& b) { shown.push_back(b.num); });
    return gate ? gate->task_string + " " + ::testing::PrintToString(shown) : "";
  };
  const std::string first = task_of(7);
  EXPECT_EQ(first, task_of(7));
  std::set<std::string> others;
  for (uint64_t seed = 1; seed <= 6; ++seed) others.insert(task_of(seed));
  // Asks for two different tasks among six seeds, not six, because separate seeds may draw the
  // same one. It also fails if no gate ever opened, as all the strings would then be empty.
  EXPECT_GT(others.size(), 1u) << "other seeds give other tasks";
}

TEST(ParentalGateTest, OpensOverTheMenuOnceWithItsPartsAndReportsAFrameLater) {
  GrownUps m;
  ASSERT_TRUE(m.ready());
  btnParental* caller = m.one<btnParental>();
  ASSERT_NE(caller, nullptr);
  m.tapOn(*caller);
  m.step(kPressFrames - 2);
  // Cleared just before the activation frame, so the trace holds only what the opening itself
  // reports.
  m.clearTrace();
  m.step();  // the activation: the gate opens
  captcha* gate = m.one<captcha>();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->callback.target, caller->id());
  EXPECT_EQ(gate->callback.handler, kAfterParentalGate);
  EXPECT_EQ(gate->depth, kGateDepth);
  EXPECT_EQ(gate->task_string,
            std::to_string(gate->num1) + " + " + std::to_string(gate->num2) + " = ?");
  EXPECT_EQ(gate->otvet, -1);
  EXPECT_TRUE(m.otherEvents().empty()) << "the caller is not known yet";

  // The gate keeps ids of its parts, not pointers, so they are looked up in the world and may come
  // back null.
  const auto* locker = m.world().get<screen_locker>(gate->ist);
  const auto* close = m.world().get<btn_close>(gate->istt);
  ASSERT_TRUE(locker && close);
  // The window lies between its parts in depth: the locker one above it in number, the close
  // button and the answers one below.
  EXPECT_EQ(locker->depth, kGateDepth + 1);
  EXPECT_EQ(close->depth, kGateDepth - 1);
  const Entity::Box box = gate->bbox();
  EXPECT_NEAR(close->x, box.right - kGateCloseInset, 0.5f);
  EXPECT_NEAR(close->y, box.top + kGateCloseDrop, 0.5f);
  std::vector<float> xs;
  m.world().forEachOf<gate_answer_btn>([&](gate_answer_btn& b) {
    xs.push_back(b.x);
    EXPECT_EQ(b.y, gate->y + kGateAnswerDy);
    EXPECT_EQ(b.depth, kGateDepth - 1);
    EXPECT_EQ(b.ind, std::to_string(b.num));
  });
  // Four buttons in a row, 150 apart, and visited from left to right.
  EXPECT_EQ(xs, (std::vector<float>{303, 453, 603, 753}));

  // Opening again while it is open does nothing.
  const std::string task = gate->task_string;
  // The count alone would not notice a gate that was replaced by a new one, so the question,
  // copied beforehand, must be unchanged as well.
  open_parental_gate(m.app(), *caller, kAfterParentalGate);
  EXPECT_EQ(m.count<captcha>(), 1);
  EXPECT_EQ(m.count<gate_answer_btn>(), kGateAnswers);
  EXPECT_EQ(m.one<captcha>()->task_string, task);

  // The opening report waits for the gate's next frame, once the caller has been set.
  m.step();
  EXPECT_EQ(m.otherEvents(), std::vector<std::string>{kEnter});
}

TEST(ParentalGateTest, DrawsItsQuestionInBrownOnTheGreyBaseAndEachNumberOnItsButton) {
  GrownUps m;
  ASSERT_TRUE(m.ready());
  const captcha* gate = m.openGate();
  ASSERT_NE(gate, nullptr);
  // Switched on only now, so that the list holds the draws of the single step that follows.
  m.platform().recordingRenderer().setKeepDraws(true);
  m.step();
  const std::vector<ImageDraw> draws = m.platform().recordingRenderer().imageDraws();
  // Counts draws by position and tint, since the base and the question share one spot and differ
  // only in colour: white for the image, brown for the text.
  const auto drawn_at = [&](float x, float y, Color tint) {
    return std::count_if(draws.begin(), draws.end(), [&](const ImageDraw& d) {
      return std::abs(d.x - x) < 0.01f && std::abs(d.y - y) < 0.01f && d.tint == tint;
    });
  };
  // The 1.0f keeps the third of a pixel; an integer 1 / 3 would be 0 and miss the 0.01 tolerance.
  const float bx = gate->x + 15, by = gate->y - 78 - 1.0f / 3;
  EXPECT_EQ(drawn_at(gate->x, gate->y, kWhite), 1) << "the window";
  EXPECT_EQ(drawn_at(bx, by, kWhite), 1) << "the grey base";
  EXPECT_EQ(drawn_at(bx, by, kLabelBrown), 1) << "the question";
  for (const auto& d : draws) {
    if (d.tint == kLabelBrown && std::abs(d.x - bx) < 0.01f) {
      EXPECT_LE(d.xscale, 1) << "fitted, never enlarged";
    }
  }
  m.world().forEachOf<gate_answer_btn>([&](gate_answer_btn& b) {
    EXPECT_EQ(drawn_at(b.x, b.y, kLabelBrown), 1) << "the number " << b.ind;
  });
}

// Whatever closes it, an unsolved gate takes its parts along, reports one failure and asks for no
// navigation.
TEST(ParentalGateTest, EveryWayOfClosingFailsAndTheCallerStays) {
  const struct {
    const char* name;
    std::function<void(GrownUps&, captcha&)> close;
  } cases[] = {
      {"wrong answer", [](GrownUps& m, captcha&) { m.press(*m.answer(false)); }},
      {"close button", [](GrownUps& m, captcha& g) { m.press(*m.world().get<btn_close>(g.istt)); }},
      {"tap beside the window", [](GrownUps& m, captcha&) { m.tap(40, 540); }},
      {"back key", [](GrownUps& m, captcha&) { m.backKey(); }},
      {"a dialog opens over it",
       [](GrownUps& m, captcha&) {
         // Opening a dialog runs no frame by itself, so one step is added for the gate to react.
         open_dialog(m.app(), "no_inet");
         m.step();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GrownUps m;
    ASSERT_TRUE(m.ready());
    captcha* gate = m.openGate();
    ASSERT_NE(gate, nullptr);
    // Lets the delayed opening report go out before the trace is cleared; otherwise it would turn
    // up beside the failure below.
    m.step();
    // Copied now because the gate, and the pointer to it, are gone after closing.
    const EntityId locker = gate->ist, close = gate->istt;
    m.clearTrace();
    c.close(m, *gate);
    EXPECT_EQ(m.count<captcha>(), 0);
    EXPECT_EQ(m.count<gate_answer_btn>(), 0);
    EXPECT_FALSE(m.world().exists(locker));
    EXPECT_FALSE(m.world().exists(close));
    EXPECT_EQ(m.otherEvents(), std::vector<std::string>{kFailed});

    // Waits well past the closing, so that a navigation or a second report arriving late would
    // show up.
    m.step(30);
    EXPECT_EQ(m.world().screen(), m.app().ids.rm_menu);
    EXPECT_EQ(m.world().pendingScreen(), kNone);
    EXPECT_EQ(m.count<free_res>(), 0) << "no navigation";
    EXPECT_EQ(m.otherEvents(), std::vector<std::string>{kFailed});
    // The menu works again (once a dialog is closed): the next press opens
    // a new gate.
    dialog_ok(m.app());
    m.step();
    // A locker or gate left behind would keep the button from opening a new one.
    EXPECT_NE(m.openGate(), nullptr);
  }
}

// A caller of the tests' own: its success handler runs what the test gives.
class gate_probe : public Obj {
 public:
  void onUser(int n) override {
    // An empty std::function throws when called, so a probe without a handler is skipped.
    if (n == kAfterParentalGate && on_success) on_success();
  }
  // The probe ends with the screen: what it saw is kept in the test.
  void onScreenEnd() override {
    if (gates_at_screen_end) *gates_at_screen_end = world().count(world().types().idOf<captcha>());
  }
  std::function<void()> on_success;
  // Points into the test, because the probe itself is gone by the time the result is read. The int
  // must still exist when the screen ends.
  int* gates_at_screen_end = nullptr;
};

// The handler asks for the next screen while the gate still exists, so the gate has to report and
// remove itself before that change takes place. If the caller was destroyed meanwhile, even a
// right answer only closes the gate: no handler, no report, no navigation.
TEST(ParentalGateTest, RightAnswerRunsTheCallerFirstThenReportsAndIsGoneBeforeTheScreenChanges) {
  constexpr const char* kProbeSolved = R"({"capcha":{"solve_capcha":{"gate_probe":"1"}}})";
  for (const bool caller_leaves : {false, true}) {
    SCOPED_TRACE(caller_leaves ? "the caller has gone" : "the caller waits");
    GrownUps m;
    ASSERT_TRUE(m.ready());
    // The type must be registered before create can make one, and this name is what appears in the
    // report.
    m.world().types().add<gate_probe, void>("gate_probe");
    auto* probe = m.world().create<gate_probe>(0, 0, 0);
    ASSERT_NE(probe, nullptr);
    int successes = 0;
    bool gate_alive_then = false;
    size_t reports_then = 0;
    // Starts at -1 so that a 0 at the end can only have been written by onScreenEnd, which also
    // proves that the screen did end.
    int gates_at_screen_end = -1;
    probe->gates_at_screen_end = &gates_at_screen_end;
    probe->on_success = [&] {
      // Takes its notes at the moment of the call, because the gate's presence and the number of
      // reports will have changed by the time press returns.
      ++successes;
      gate_alive_then = m.count<captcha>() > 0;
      reports_then = m.otherEvents().size();
      room_goto_ext(m.app(), m.app().ids.rm_parental, 0, true);
    };
    open_parental_gate(m.app(), *probe, kAfterParentalGate);
    m.step();
    m.clearTrace();
    // The open gate now holds the id of an entity that no longer exists.
    if (caller_leaves) probe->destroy();
    m.press(*m.answer(true));

    EXPECT_EQ(m.count<captcha>(), 0);
    EXPECT_EQ(m.count<gate_answer_btn>(), 0);
    if (caller_leaves) {
      EXPECT_EQ(successes, 0);
      EXPECT_TRUE(m.otherEvents().empty()) << "no report for a caller that has gone";
      continue;
    }
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(gate_alive_then) << "the caller runs first";
    EXPECT_EQ(reports_then, 0u) << "the navigation is asked for before the report";
    EXPECT_EQ(m.otherEvents().front(), kProbeSolved);
    EXPECT_EQ(gates_at_screen_end, 0) << "gone before the screen changes";
  }
}

TEST(ParentalGateTest, RightAnswerOnTheMenuLeadsToTheParentCorner) {
  GrownUps m;
  ASSERT_TRUE(m.ready());
  ASSERT_NE(m.openGate(), nullptr);
  m.step();
  m.clearTrace();
  m.press(*m.answer(true));
  // Closed (the report goes out once it is gone) before the menu ends.
  std::vector<std::string> seen;
  // Read from the raw trace because the order between a report and a screen's end matters, and
  // separate filtered lists would lose it.
  for (const std::string& line : m.platform().trace().lines()) {
    const auto j = nlohmann::json::parse(line);
    if (j.value("analytics", "") == "other") seen.push_back(j.value("doc", ""));
    if (j.contains("screen_end")) seen.push_back(j["screen_end"]);
  }
  // Guards the two indexed reads below; later entries are allowed.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], kSolved);
  EXPECT_EQ(seen[1], "rm_menu");
  const free_res* carrier = m.one<free_res>();
  ASSERT_NE(carrier, nullptr);
  // The navigation travels in a free_res that holds the target room while rm_free_res is shown,
  // which is why that room starts before the parent corner.
  EXPECT_EQ(carrier->rmm, m.app().ids.rm_parental);
  ASSERT_TRUE(testing::stepUntilSettledOn(m.session(), m.app().ids.rm_parental));
  std::vector<std::string> started;
  for (const auto& j : m.trace("screen_start")) started.push_back(j["screen_start"]);
  EXPECT_EQ(started, (std::vector<std::string>{"rm_free_res", "rm_parental"}));
}

}  // namespace
}  // namespace tt::game
