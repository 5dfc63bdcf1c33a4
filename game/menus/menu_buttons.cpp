#include "game/menus/menu_buttons.h"

#include "game/base/image_cache.h"
#include "game/base/navigation.h"
#include "game/menus/menu_events.h"
#include "game/menus/parental_gate.h"

namespace tt::game {

namespace {
constexpr int kSlide = 1;      // transition into a music screen
constexpr int kCrossFade = 0;  // transition into a grown-up screen
}  // namespace

void btn_game::onCreate() {
  btn::onCreate();
  btn_auto_align = false;
  image = loadSprite(app(), imagePath(), imageName());
}

void btn_game::onUser(int n) {
  if (n == kActivate) room_goto_ext(app(), target(), kSlide, true);
}

ScreenId btn_game1::target() const {
  return app().ids.firstRoom;
}

ScreenId btn_game2::target() const {
  return app().ids.secondRoom;
}

ScreenId btn_game3::target() const {
  return app().ids.thirdRoom;
}

void btnParental::onCreate() {
  btn::onCreate();
  image = loadSprite(app(), "UI/menu/btn_parental.png", "spr_btn_parental");
}

// Reported on every press that reaches the button, also during its squeeze.
void btnParental::onPress() {
  btn::onPress();
  report_menu_action(app(), "btn_parental", FlagSave::kBeforeReport);
}

void btnParental::onUser(int n) {
  if (n == kActivate) open_parental_gate(app(), *this, kAfterParentalGate);
  if (n == kAfterParentalGate) room_goto_ext(app(), app().ids.rm_parental, kCrossFade, true);
}

}  // namespace tt::game
