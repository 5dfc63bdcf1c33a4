#include "game/menus/keep_melody.h"

#include "game/base/app.h"
#include "game/base/helpers.h"
#include "game/base/image_cache.h"
#include "game/music/kept_melody.h"
#include "game/ui/dlg.h"
#include "game/ui/text_image.h"
#include "game/ui/text_table.h"

#include <nlohmann/json.hpp>

namespace tt::game {

namespace {

constexpr std::string_view kService = "melody";
// Its label: made for the corner, which alone shows it; sized by script
// as the corner's other texts are.
constexpr TextSlot kLabel = {-1, "keep_melody", {}, 26, 200, 76, true};

// The progress bar along the pill's lower edge, layout units from its
// centre.
constexpr float kBarHalfWidth = 110, kBarTop = 31, kBarBottom = 38;
constexpr Color kBarTrack = Color::rgb(0x784829);
constexpr float kBarTrackAlpha = 0.25f;
constexpr Color kBarFill = Color::rgb(0xFFFFFF);

std::string_view failureDialog(std::string_view reason) {
  if (reason == "no_room") return "melody_no_room";
  if (reason == "no_folder") return "melody_no_folder";
  return "melody_none";
}

}  // namespace

void create_keep_melody(App& app) {
  if (load_kept_melody(app))
    app.world.create<btnKeepMelody>(kCornerKeepSpot.x, kCornerKeepSpot.y, 0);
}

void btnKeepMelody::onCreate() {
  btn::onCreate();
  btn_auto_align = false;
  image = loadSprite(app(), "UI/parental/btn_keep.png", "spr_btn_keep");
  spr = own_text_image(app(), kLabel);
}

// The label is the pill's own; it leaves with the screen without the
// destroy handler, so it goes at either.
void btnKeepMelody::onDestroy() {
  dropLabel();
  btn::onDestroy();
}

void btnKeepMelody::onScreenEnd() {
  dropLabel();
}

void btnKeepMelody::dropLabel() {
  sprite_delete_safe(app(), spr);
  spr = kNoImage;
}

void btnKeepMelody::onUser(int n) {
  if (n != kActivate || busy) return;
  // Read again: the file may have gone bad since the corner opened.
  const std::optional<KeptMelody> melody = load_kept_melody(app());
  if (!melody) {
    open_dialog(app(), "melody_none");
    return;
  }
  const nlohmann::json answer =
      app().platform().callService(kService, "keep", melody_keep_args(app(), *melody));
  if (answer == "start" || answer == "busy") {
    // Busy: an earlier keep still renders (the corner was left and opened
    // again); its result comes here too.
    busy = true;
    progress = 0;
    return;
  }
  open_dialog(app(), answer == "none" ? "melody_none" : "melody_no_folder");
}

// Members of the wrong type read as missing: a malformed notification
// changes nothing it cannot name.
void btnKeepMelody::onNotify(const nlohmann::json& notification) {
  if (text_member(notification, "service") != kService) return;
  const std::string_view event = text_member(notification, "event");
  if (event == "progress") {
    const auto done = notification.find("done");
    if (done != notification.end() && done->is_number()) progress = done->get<float>();
    busy = true;
    return;
  }
  if (event == "kept") {
    busy = false;
    open_dialog(app(), "melody_kept", text_member(notification, "where"));
    return;
  }
  if (event == "failed") {
    busy = false;
    open_dialog(app(), failureDialog(text_member(notification, "reason")));
  }
}

void btnKeepMelody::onDraw() {
  btn::onDraw();
  draw_text_image(world(), spr, x + kKeepTextDx, y, col);
  if (!busy) return;
  Renderer& r = world().platform().renderer();
  const float left = x + kKeepTextDx - kBarHalfWidth;
  r.fillRect(left, y + kBarTop, left + 2 * kBarHalfWidth, y + kBarBottom, kBarTrack,
             kBarTrackAlpha);
  r.fillRect(left, y + kBarTop, left + 2 * kBarHalfWidth * std::clamp(progress, 0.0f, 1.0f),
             y + kBarBottom, kBarFill, 1);
}

}  // namespace tt::game
