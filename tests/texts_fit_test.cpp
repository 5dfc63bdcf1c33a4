// Every text a parent reads, in every language, where the renderer draws
// it: inside the part of its art meant for it, clear of the art beside it
// (the rate button's stars, the other-apps tiles, the dialogs' close button,
// the gate's stars), at the size the game chose. Boxes come from the
// recorded draws and the entities' own boxes, in layout units.
#include "app/headless_session.h"
#include "game/age/age_input.h"
#include "game/base/app.h"
#include "game/base/image_cache.h"
#include "game/lang/loc_data.h"
#include "game/menus/parent_corner.h"
#include "game/menus/parental_gate.h"
#include "game/ui/btn_close.h"
#include "game/ui/dlg.h"
#include "game/ui/text_table.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace tt::game {
namespace {

struct Rect {
  float left = 0, top = 0, right = 0, bottom = 0;

  bool inside(const Rect& o) const {
    return left >= o.left && top >= o.top && right <= o.right && bottom <= o.bottom;
  }
  bool meets(const Rect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  Rect inset(float dx, float dy) const { return {left + dx, top + dy, right - dx, bottom - dy}; }
};

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "[" << r.left << ", " << r.top << " - " << r.right << ", " << r.bottom << "]";
}

Rect boxOf(const Entity& e) {
  const Entity::Box b = e.bbox();
  return {b.left, b.top, b.right, b.bottom};
}

class TextsFitTest : public ::testing::TestWithParam<std::string_view> {
 protected:
  void SetUp() override {
    platform::RunConfig c;
    c.data_dir = dir_.path();
    c.device_lang = std::string(GetParam());
    session_.emplace(c);
    session_->platform().recordingRenderer().setKeepDraws(true);
    ASSERT_TRUE(testing::bootToMenu(*session_));
    ASSERT_EQ(app().g.current_mod, GetParam());
  }

  App& app() { return session_->app(); }
  World& world() { return app().world; }

  // Where `image` was drawn in the last frame; none when it was not.
  std::optional<Rect> drawn(ImageId image) {
    const ImageDesc* desc = world().images().get(image);
    if (!desc) return std::nullopt;
    for (const ImageDraw& d : session_->platform().recordingRenderer().imageDraws()) {
      if (d.image != image) continue;
      const float left = d.x - desc->origin_x * d.xscale, top = d.y - desc->origin_y * d.yscale;
      return Rect{left, top, left + static_cast<float>(desc->width) * d.xscale,
                  top + static_cast<float>(desc->height) * d.yscale};
    }
    return std::nullopt;
  }

  // `text` was drawn inside `room` and clear of every one of `clear_of`.
  void expectFits(std::string_view what, ImageId text, const Rect& room,
                  const std::vector<Rect>& clear_of = {}) {
    SCOPED_TRACE(std::string(what));
    const std::optional<Rect> r = drawn(text);
    ASSERT_TRUE(r.has_value()) << "not drawn";
    EXPECT_TRUE(r->inside(room)) << *r << " leaves " << room;
    for (const Rect& art : clear_of) EXPECT_FALSE(r->meets(art)) << *r << " meets " << art;
  }

  ImageId slot(int s) { return app().g.spr_text[static_cast<size_t>(s)]; }

  testing::TempDir dir_{"tt-texts-fit"};
  std::optional<app::Session> session_;
};

// The rate pill's stars reach this far in from each end; the other-apps
// tiles start this far from the pill's right end (the art's own numbers,
// tools/art/parental.py, plus their outline).
constexpr float kRateStarsReach = 72;
constexpr float kOtherTilesReach = 90;
constexpr float kPillRim = 12;

TEST_P(TextsFitTest, TheParentCornersLabelsStayOnTheirButtonsClearOfTheirArt) {
  ASSERT_TRUE(testing::moveTo(*session_, app().ids.rm_parental));
  session_->step();
  const Entity& rate = testing::existing(world().first(world().types().idOf<rate_it>()), "rate");
  const Entity& other = testing::existing(world().first(world().types().idOf<btnOther>()), "other");
  const Entity& sound = testing::existing(world().first(world().types().idOf<btnSound>()), "sound");
  const Entity& music = testing::existing(world().first(world().types().idOf<btnMusic>()), "music");
  const Rect rate_box = boxOf(rate), other_box = boxOf(other);
  expectFits("rate_us", slot(kSlotRateUs), rate_box.inset(kRateStarsReach, kPillRim));
  Rect other_room = other_box.inset(kPillRim * 2, kPillRim);
  other_room.right = other_box.right - kOtherTilesReach;
  expectFits("other_games", slot(kSlotOtherGames), other_room);
  // Under its switch, above the store buttons, and no wider than the gap
  // between the switches allows.
  const float gap = (boxOf(music).left - boxOf(sound).right) / 2;
  for (const auto& [what, e, s] : {std::tuple{"corner_sound", &sound, kSlotSoundLabel},
                                   std::tuple{"corner_music", &music, kSlotMusicLabel}}) {
    const Rect b = boxOf(*e);
    expectFits(what, slot(s), {b.left - gap, b.bottom, b.right + gap, rate_box.top});
  }
  // The two labels read as one line: they stand on one baseline, whatever
  // accents rise above one of them ("Âm thanh" beside "Nhạc").
  const auto baseline = [&](int s) -> std::optional<float> {
    const std::optional<Rect> r = drawn(slot(s));
    const ImageDesc* desc = world().images().get(slot(s));
    if (!r || !desc) return std::nullopt;
    const float scale = (r->bottom - r->top) / static_cast<float>(desc->height);
    return r->top + desc->baseline * scale;
  };
  const std::optional<float> sound_line = baseline(kSlotSoundLabel);
  const std::optional<float> music_line = baseline(kSlotMusicLabel);
  ASSERT_TRUE(sound_line && music_line);
  EXPECT_NEAR(*sound_line, *music_line, 0.5f);
  // The two links: under the store buttons, inside the view, each in its
  // half of it.
  const Globals& g = app().g;
  const auto f = [](double v) { return static_cast<float>(v); };
  const float bottom = f(g.view_y + g.game_height);
  expectFits("privacy_pol", slot(kSlotPrivacyLink), {f(g.view_x), rate_box.bottom, 512, bottom});
  expectFits("terms_of_use", slot(kSlotTermsLink),
             {512, other_box.bottom, f(g.view_x + g.game_width), bottom});
}

TEST_P(TextsFitTest, TheGatesLineForGrownUpsStaysInItsWindowClearOfItsArt) {
  captcha* gate = nullptr;
  Entity& menu_button =
      testing::existing(world().first(world().types().find("btnParental")), "btnParental");
  open_parental_gate(app(), menu_button, 14);
  session_->step();
  gate = dynamic_cast<captcha*>(world().first(world().types().idOf<captcha>()));
  ASSERT_NE(gate, nullptr);
  const Rect window = boxOf(*gate);
  const Entity& close = testing::existing(world().get(gate->istt), "close button");
  const ImageDesc& base = testing::existing(world().images().get(gate->spr), "grey base");
  const float base_top = gate->y + kGateBaseDy - static_cast<float>(base.height) / 2 * gate->yscale;
  // The two little stars in the window's top-left corner.
  const Rect stars{window.left + 20, window.top + 14, window.left + 82, window.top + 62};
  expectFits("gate_hint", slot(kSlotGateHint),
             {window.left + 24, window.top + 16, window.right - 24, base_top},
             {boxOf(close), stars});
}

TEST_P(TextsFitTest, DialogTextsStayInTheirWindowClearOfTheCloseButtonAndPictures) {
  for (const char* kind : {"exit", "rate_us", "no_inet"}) {
    SCOPED_TRACE(kind);
    dlg* window = open_dialog(app(), kind);
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 3; ++i) session_->step();
    const Rect frame = boxOf(*window);
    std::vector<Rect> beside;
    if (const Entity* close = world().get(window->ist)) beside.push_back(boxOf(*close));
    world().forEachOf<dlg_pic>([&](dlg_pic& p) { beside.push_back(boxOf(p)); });
    std::vector<Rect> buttons;
    world().forEachOf<dlg_btn>([&](dlg_btn& b) { buttons.push_back(boxOf(b)); });
    int texts = 0;
    world().forEachOf<dlg_text>([&](dlg_text& t) {
      ++texts;
      std::vector<Rect> clear = beside;
      clear.insert(clear.end(), buttons.begin(), buttons.end());
      expectFits("text", t.spr_text, frame.inset(16, 16), clear);
    });
    EXPECT_GT(texts, 0);
    dialog_ok(app());
    session_->step();
  }
}

TEST_P(TextsFitTest, TheAgeGatesTextsStayInTheirBandButtonAndStrip) {
  ASSERT_TRUE(testing::moveTo(*session_, app().ids.rm_age_input));
  session_->step();
  auto& window = testing::existing(
      dynamic_cast<age_input_window*>(world().first(world().types().idOf<age_input_window>())),
      "age window");
  const ImageDesc& panel_art =
      testing::existing(world().images().get(cached_sprite(app(), "spr_age_panel")), "panel");
  const Rect panel{window.x - static_cast<float>(panel_art.width) / 2,
                   window.y - static_cast<float>(panel_art.height) / 2,
                   window.x + static_cast<float>(panel_art.width) / 2,
                   window.y + static_cast<float>(panel_art.height) / 2};
  // The panel's cream band (its art, in panel pixels 30..870 x 22..172).
  const Rect band{panel.left + 30, panel.top + 22, panel.left + 870, panel.top + 172};
  expectFits("age_message", window.message(), band.inset(8, 4));
  const auto& confirm =
      testing::existing(world().get<age_input_confirm>(window.confirm_btn), "confirm");
  expectFits("age_confirm", confirm.text, boxOf(confirm).inset(24, 12));
  const Entity& link = testing::existing(world().get(window.link), "link");
  const Globals& g = app().g;
  const auto f = [](double v) { return static_cast<float>(v); };
  const Rect view{f(g.view_x), f(g.view_y), f(g.view_x + g.game_width),
                  f(g.view_y + g.game_height)};
  // One line, inside the view, above the panel.
  expectFits("age_privacy", link.image, {view.left, view.top, view.right, panel.top});

  window.openPicker();
  session_->step();
  const auto& picker = testing::existing(world().get<age_input_list>(window.list), "picker");
  const ImageDesc& frame_art =
      testing::existing(world().images().get(cached_sprite(app(), "spr_age_frame")), "frame");
  const float left = picker.x - static_cast<float>(frame_art.width) / 2;
  const float top = picker.y - static_cast<float>(frame_art.height) / 2;
  // The card's button strip (its art: 16..304 x 332..402), halved by its
  // middle line.
  const Rect strip{left + 16, top + 336, left + 304, top + 402};
  const auto& cancel = testing::existing(world().get<age_input_btn>(picker.btn_cancel), "cancel");
  const auto& ok = testing::existing(world().get<age_input_btn>(picker.btn_ok), "ok");
  expectFits("age_cancel", cancel.text, {strip.left, strip.top, picker.x - 4, strip.bottom});
  expectFits("age_ok", ok.text, {picker.x + 4, strip.top, strip.right, strip.bottom});
}

std::vector<std::string_view> languages() {
  const LocData& data = shippedLocData();
  return {data.languages.begin(), data.languages.end()};
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextsFitTest, ::testing::ValuesIn(languages()),
                         [](const ::testing::TestParamInfo<std::string_view>& p) {
                           return std::string(p.param);
                         });

}  // namespace
}  // namespace tt::game
