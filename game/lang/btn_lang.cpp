#include "game/base/helpers.h"
#include "game/base/image_cache.h"
#include "game/base/navigation.h"
#include "game/base/settings.h"
#include "game/lang/lang_control.h"
#include "game/lang/lang_events.h"
#include "game/lang/lang_menu.h"
#include "game/lang/loc_data.h"
#include "game/lang/pack_service.h"
#include "game/ui/dlg.h"
#include "game/ui/text_image.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tt::game {

namespace {
constexpr int kCrossFade = 0;
constexpr std::string_view kNoInet = "no_inet";
}  // namespace

void btn_lang::onCreate() {
  btn::onCreate();
  btn_auto_align = false;
  xscale = yscale = kTileScale;
  // The controller loaded the badges before it made the tiles.
  App& a = app();
  spr_sel_ = cached_sprite(a, "spr_sel");
  spr_download_ = cached_sprite(a, "spr_download");
  wifi_ = cached_sprite(a, "wifi");
}

void btn_lang::setLocale(std::string code) {
  locale = std::move(code);
  std::string name = "spr_lang_";
  name += locale;
  image = loadSprite(app(), flag_path(locale), name);
  // Flags alone leave a parent guessing (Indonesia's and Poland's): each
  // tile says its language's own name, in its own script.
  sprite_delete_safe(app(), name_);
  // Scripts differ in how much of the em their letters fill: each is sized
  // so the names look one size, then fitted to the tile.
  const std::string_view own = shippedLocData().text(locale, "language_name");
  const TextImageMaker maker = screen_text_maker(world());
  name_ = own.empty() ? kNoImage
                      : zet_resize(maker, script_size(maker, locale, kTileNameSize), own,
                                   kInterfaceTextStyle, kTileNameWidth, kTileNameHeight);
}

// Its name is its own: freed when it goes, by destroy or with its screen
// (which runs no destroy handler).
void btn_lang::onDestroy() {
  btn::onDestroy();
  onScreenEnd();
}

void btn_lang::onScreenEnd() {
  sprite_delete_safe(app(), name_);
  name_ = kNoImage;
}

void btn_lang::onPress() {
  btn::onPress();
  // Cleared at the press, not on activation, so a tap that ends in the no_inet dialog leaves it
  // off too.
  g().auto_lang = false;
}

void btn_lang::onUser(int n) {
  if (n != kActivate) return;
  App& a = app();
  if (!download) {
    report_lang_tap(a, locale);
    g().current_mod = locale;
    save_settings(a);
    room_goto_ext(a, a.ids.rm_menu, kCrossFade, true);
    return;
  }
  if (!a.platform().online() || !pack_download(a, locale)) {
    open_dialog(a, kNoInet);
    return;
  }
  auto* control = dynamic_cast<lang_control*>(world().get(ctrl));
  if (control) {
    control->pending_loc = locale;
    control->load = true;
  }
  report_lang_tap(a, locale);
  if (!control) return;
  control->showStatus();
  control->clearTiles();
}

bool btn_lang::greyed() const {
  // A selected tile stays in colour even offline, as does one that needs no download.
  return !online && download && !sel;
}

void btn_lang::onDraw() {
  Renderer& r = app().platform().renderer();
  const bool grey = greyed();
  // Faded, not greyed: grey flags could not be told apart.
  drawSelf(grey ? kOfflineAlpha : 1.f);
  if (const ImageDesc* flag = world().images().get(image)) {
    const float below = (static_cast<float>(flag->height) - flag->origin_y) * yscale;
    draw_text_image(world(), name_, x, y + below + kTileNameGap, col, xscale / kTileScale);
  }
  const auto badge = [&](ImageId badge_image, float dx, float scale_x, float scale_y) {
    if (!world().images().exists(badge_image)) return;
    ImageDraw d;
    d.image = badge_image;
    d.x = x + dx;
    d.y = y;
    d.xscale = scale_x;
    d.yscale = scale_y;
    d.alpha = alpha;
    r.drawImage(d);
  };
  if (sel) badge(spr_sel_, kBadgeDx, xscale, yscale);
  if (download && !sel && !grey) badge(spr_download_, kBadgeDx, xscale, yscale);
  if (grey) badge(wifi_, kBadgeDx, kNoNetScale, kNoNetScale);
}

void btn_loc_back::onCreate() {
  btn::onCreate();
  track_back_key = true;
  image = loadSprite(app(), "lang/btn_loc_back.png", "spr_loc_back");
}

void btn_loc_back::onUser(int n) {
  if (n != kActivate) return;
  App& a = app();
  pack_cancel(a);
  room_goto_ext(a, a.ids.rm_menu, kCrossFade, true);
}

// At once, without the press animation.
void btn_loc_back::onBackKey() {
  runUser(kActivate);
}

}  // namespace tt::game
