#include "game/top/app_controller.h"

#include "game/base/helpers.h"
#include "game/base/settings.h"
#include "game/base/sound.h"
#include "game/menus/outside_link.h"
#include "game/ui/dlg.h"
#include "game/ui/text_table.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tt::game {

std::string_view package_name() {
  return TINYTUNES_PACKAGE_NAME;
}

void appController::onCreate() {
  App& a = app();
  // Registered by the music subsystem; looked up once per run.
  create_entity(a, 1, 1, a.world.types().find("soundController"));
  g().room_pre = kNone;
  if (a.system() == SystemKind::kAndroid)
    a.platform().callService("text", "set_font", nlohmann::json::array({"Roboto"}));
  loc.zet_loc_text(a);
  build_text_table(a, loc);
  g().priority = 0;
  first_start = true;
}

void appController::onNotify(const nlohmann::json& note) {
  const std::string_view service = text_member(note, "service");
  const std::string_view event = text_member(note, "event");
  if (service == "connection" && event == "ready") {
    g().initialize = true;
    return;
  }
  if (service == "remote_config" && event == "fetched") {
    // A fetch result of 0 is a failed fetch; a missing one is no report.
    const auto result = note.find("result");
    if (result != note.end() && result->is_number() && result->get<double>() != 0)
      g().remote_init = true;
    return;
  }
  // For reviewing the dialogs in scripted runs: no device sends it.
  if (service == "dev" && event == "dialog") {
    open_dialog(app(), text_member(note, "kind"));
    return;
  }
  if (service != "update") return;
  if (event == "Last_ver") dlog(app(), "last version!");
  apply_update_outcome(app(), event);
}

void appController::onScreenStart() {
  App& a = app();
  const ScreenId here = a.screen();
  const Ids& ids = a.ids;
  // Music runs on across the menu screens but stops on the freeing screen
  // between them, so each arrival starts it from the beginning.
  Audio& audio = a.platform().audio();
  if (equals_to_oneof(here, ids.rm_menu, ids.rm_parental, ids.rm_langSel)) {
    if (!audio.isSoundPlaying(g().menu_snd) && g().music != 0 && g().sound != 0)
      snd(a, g().menu_snd, true, 1);
  } else if (g().menu_snd != kNone) {
    audio.stopSound(g().menu_snd);
  }
  if (here == ids.rm_menu) {
    timer[kUpdateCheckTimer] = kUpdateCheckDelay;
    ratingCheck();
  }
  // The language may have changed on the language screen.
  if (g().room_pre == ids.rm_langSel) {
    loc.zet_change_loc(a);
    build_text_table(a, loc);
  }
}

// Once per run, on the first arrival at the menu from the start screen.
void appController::ratingCheck() {
  App& a = app();
  if (g().run_count % kRatingRunPeriod != 0 || !first_start || g().room_pre != a.ids.rm_start)
    return;
  first_start = false;
  // iOS decides itself whether to show its prompt; "rate" is not consulted.
  if (a.system() == SystemKind::kIos) {
    a.platform().callService("review", "review_prompt", nlohmann::json::array());
    return;
  }
  if (getNumber(g().setting, "rate") == 0) open_dialog(a, "rate_us");
}

void appController::onTimer(int n) {
  if (n == kUpdateCheckTimer) updateCheck();
}

void appController::updateCheck() {
  App& a = app();
  const int priority = g().priority;
  if (priority == kNone) return;
  const ValueMap& upd = g().updMap;
  if (priority != 0) {
    const double immediate = getNumber(upd, "immediate_start");
    dlog(a, "imde start = " + detail::dlogText(immediate));
    if (immediate != 1)
      a.platform().callService("update", "update_prompt", nlohmann::json::array({1}));
    return;
  }
  const DateTime since = getDate(upd, "last_showFlex", neverShownDate());
  if (since.plusDays(kFlexibleWaitDays) < a.platform().now() &&
      getNumber(upd, "flexible_start") < kFlexibleCloseLimit)
    a.platform().callService("update", "update_prompt", nlohmann::json::array({0}));
}

void appController::onScreenEnd() {
  if (app().screen() != app().ids.rm_free_res) g().room_pre = app().screen();
}

namespace {

void remember_rated(App& app) {
  app.g.setting["rate"] = 1.0;
  app.storage.save(kSettingFile, app.g.setting);
}

}  // namespace

void appController::onUser(int n) {
  if (n == kRatedHandler) remember_rated(app());
}

appController* app_controller(App& app) {
  return static_cast<appController*>(app.world.first(app.world.types().idOf<appController>()));
}

std::string rating_page() {
  return "market://details?id=" + std::string(package_name());
}

void rate_app(App& app) {
  dialog_ok(app);
  if (appController* caller = app_controller(app))
    OutsideLink::behindGate(app, *caller, rating_page(), kRatedHandler);
}

void rate_app_from_parent_corner(App& app) {
  dialog_ok(app);
  OutsideLink::fromParentCorner(app, rating_page());
  remember_rated(app);
}

void yes_exit(App& app) {
  app.world.requestQuit();
}

}  // namespace tt::game
