// Every link a child can reach leads out of the game only behind the
// parental gate: on each system, a tap on the promotion badge, the rating
// dialog's two buttons or the age gate's privacy link opens the gate and
// nothing else; a wrong answer opens nothing; the right one opens the
// link's address, once. And the badge keeps out of the way of what is
// tapped: clear of every menu button at each window shape, hidden and
// untouchable while a dialog or the gate is open, below both in depth.
#include "game/age/age_input.h"
#include "game/base/settings.h"
#include "game/promo/ipromo.h"
#include "game/top/app_controller.h"
#include "game/ui/dlg.h"
#include "platform/common/run_options.h"
#include "tests/support/boot.h"
#include "tests/support/grown_ups.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tt::game {
namespace {

using testing::GrownUps;

constexpr int kBadgeWait = 400;  // frames: the first badge comes well within

ipromo* waitForBadge(GrownUps& m) {
  for (int n = 0; n < kBadgeWait && !m.one<ipromo>(); ++n) m.step();
  ipromo* badge = m.one<ipromo>();
  // Past the arrival, so the tap lands on the disc at rest.
  for (int n = 0; badge && n < 20; ++n) m.step();
  return m.one<ipromo>();
}

std::vector<std::string> urls(GrownUps& m) {
  std::vector<std::string> out;
  for (const auto& line : m.trace("url")) out.push_back(line["url"]);
  return out;
}

// The rating dialog's button `ind` (0: rate, 1: feedback), opened afresh.
const dlg_btn* ratingButton(GrownUps& m, int ind) {
  open_dialog(m.app(), "rate_us");
  m.step(2);
  const dlg_btn* found = nullptr;
  m.world().forEachOf<dlg_btn>([&](const dlg_btn& b) { found = b.ind == ind ? &b : found; });
  return found;
}

struct Link {
  const char* name;
  // Brings the link on screen and taps it; false when it is not there.
  std::function<bool(GrownUps&)> tap;
  std::function<std::string(SystemKind)> address;
};

TEST(OutsideLinks, EachLinkOpensTheGateAndItsAddressOnlyOnTheRightAnswer) {
  const Link links[] = {
      {"badge",
       [](GrownUps& m) {
         const ipromo* badge = waitForBadge(m);
         if (badge) m.tapOn(*badge);
         return badge != nullptr;
       },
       [](SystemKind s) {
         return s == SystemKind::kWindows ? std::string(promo_placeholder_url())
                                          : platform::RunConfig{}.promo.link;
       }},
      {"rate button",
       [](GrownUps& m) {
         const dlg_btn* b = ratingButton(m, 0);
         if (b) m.press(*b);
         return b != nullptr;
       },
       [](SystemKind) { return rating_page(); }},
      {"feedback button",
       [](GrownUps& m) {
         const dlg_btn* b = ratingButton(m, 1);
         if (b) m.press(*b);
         return b != nullptr;
       },
       [](SystemKind) { return "mailto:" + std::string(support_mail()); }},
      {"privacy link",
       [](GrownUps& m) {
         if (m.world().screen() != m.app().ids.rm_age_input &&
             !testing::moveTo(m.session(), m.app().ids.rm_age_input))
           return false;
         const age_input_link* link = m.one<age_input_link>();
         if (link) m.tapOn(*link);
         return link != nullptr;
       },
       [](SystemKind s) { return std::string(privacy_policy_url(s)); }},
  };
  for (const SystemKind system : {SystemKind::kAndroid, SystemKind::kIos, SystemKind::kWindows}) {
    for (const Link& link : links) {
      SCOPED_TRACE(std::string(systemName(system)) + ", " + link.name);
      GrownUps m(1024, 575, 1, true, system);
      ASSERT_TRUE(m.ready());
      m.clearTrace();
      for (const bool right : {false, true}) {
        ASSERT_TRUE(link.tap(m));
        m.step();
        EXPECT_TRUE(urls(m).empty()) << "the tap alone opens nothing";
        ASSERT_EQ(m.count<captcha>(), 1) << "the tap opens the gate";
        EXPECT_EQ(getNumber(m.g().setting, "rate"), 0);
        m.press(testing::existing(m.answer(right), "answer"));
        EXPECT_EQ(m.count<captcha>(), 0);
        EXPECT_EQ(urls(m), right ? std::vector<std::string>{link.address(system)}
                                 : std::vector<std::string>{})
            << (right ? "the right answer" : "a wrong answer");
      }
      if (std::string(link.name) == "rate button") {
        EXPECT_EQ(getNumber(m.g().setting, "rate"), 1) << "remembered once the page opened";
      }
    }
  }
}

TEST(OutsideLinks, TheBadgeCoversNoButtonAtAnyWindowShape) {
  const struct {
    int w, h;
    bool dialog;  // the exit dialog is open when the badge arrives
  } shapes[] = {{1024, 575, false},  {2400, 1080, false}, {1024, 768, false}, {1440, 1080, false},
                {2960, 1440, false}, {800, 600, false},   {1024, 575, true}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h) +
                 (shape.dialog ? ", dialog open" : ""));
    GrownUps m(shape.w, shape.h);
    ASSERT_TRUE(m.ready());
    if (shape.dialog) open_dialog(m.app(), "exit");
    const ipromo& badge = testing::existing(waitForBadge(m), "badge");
    dialog_ok(m.app());
    const ImageDesc& canvas = testing::existing(m.world().images().get(badge.image), "canvas");
    // Its whole canvas, whatever the animation draws in it.
    const float l = badge.x - canvas.origin_x, t = badge.y - canvas.origin_y;
    const float r = l + static_cast<float>(canvas.width), b = t + static_cast<float>(canvas.height);
    int buttons = 0;
    m.world().forEachOf<mtObj>([&](const mtObj& e) {
      if (&e == &badge) return;
      ++buttons;
      const Entity::Box box = e.bbox();
      EXPECT_TRUE(r <= box.left || l >= box.right || b <= box.top || t >= box.bottom)
          << e.typeInfo().name << " under the badge";
    });
    EXPECT_EQ(buttons, 5);
    const ViewPort& v = m.world().view;
    EXPECT_GE(badge.x, v.x);
    EXPECT_LE(badge.x, v.x + v.w);
    EXPECT_GE(badge.y, v.y);
    EXPECT_LE(badge.y, v.y + v.h);
  }
}

TEST(OutsideLinks, TheBadgeHidesAndWaitsWhileADialogOrTheGateIsOpen) {
  GrownUps m;
  ASSERT_TRUE(m.ready());
  ipromo& badge = testing::existing(waitForBadge(m), "badge");
  EXPECT_GT(badge.depth, kDialogDepth + 3) << "below the dialog's locker";
  EXPECT_GT(badge.depth, kGateLockerDepth);
  // Each opener, and the frames it steps before it has opened.
  const std::pair<std::function<void()>, int> openers[] = {
      {[&] { open_dialog(m.app(), "exit"); }, 0},  // its button is where the badge is
      {[&] { m.openGate(); }, testing::kPressFrames - 1},
  };
  for (const auto& [open, frames] : openers) {
    const int life = badge.timer[kPromoLifeTimer] - frames;
    const float frame = badge.frame + static_cast<float>(frames);
    open();
    m.step(2);
    EXPECT_FALSE(badge.visible);
    EXPECT_FALSE(badge.mt_enable);
    m.step(2 * kPromoDefaultLife);  // its time would be up
    ASSERT_TRUE(m.world().exists(badge.id())) << "waits while hidden";
    m.clearTrace();
    m.backKey();  // closes either, and nothing else
    EXPECT_TRUE(urls(m).empty());
    EXPECT_EQ(m.count<captcha>() + m.count<dlg>(), 0);
    m.step();
    EXPECT_TRUE(badge.visible) << "back when they close";
    EXPECT_TRUE(badge.mt_enable);
    EXPECT_NEAR(badge.timer[kPromoLifeTimer], life - 4, 4) << "its life goes on where it stopped";
    EXPECT_NEAR(badge.frame, frame, 6);
  }
}

}  // namespace
}  // namespace tt::game
