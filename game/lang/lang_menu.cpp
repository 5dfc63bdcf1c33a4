#include "game/lang/lang_menu.h"

#include "game/base/image_cache.h"
#include "game/base/navigation.h"
#include "game/menus/menu_events.h"
#include "game/menus/parental_gate.h"

#include <string>

namespace tt::game {

namespace {
constexpr int kCrossFade = 0;
}  // namespace

std::string flag_path(std::string_view code) {
  std::string path = "lang/spr_lang_";
  path.append(code).append(".png");
  return path;
}

void lang_menu::onCreate() {
  btn::onCreate();
  x = kLangMenuX;
  y = kLangMenuY;
  // One cache name for every language, so a language changed since the last
  // visit shows its own flag once the cache has been freed.
  image = loadSprite(app(), flag_path(g().current_mod), "spr_lang_menu");
}

// Reported on every press that reaches the button, also during its squeeze.
void lang_menu::onPress() {
  btn::onPress();
  report_menu_action(app(), "btn_lang_menu", FlagSave::kAfterReport);
}

void lang_menu::onUser(int n) {
  if (n == kActivate) open_parental_gate(app(), *this, kAfterParentalGate);
  if (n == kAfterParentalGate) room_goto_ext(app(), app().ids.rm_langSel, kCrossFade, true);
}

}  // namespace tt::game
