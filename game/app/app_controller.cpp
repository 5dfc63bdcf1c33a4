#include "game/app/app_controller.h"

#include "game/app/helpers.h"
#include "game/app/settings.h"
#include "game/app/sound.h"

#include <nlohmann/json.hpp>

namespace tt::game {

void appController::onCreate() {
  App& a = app();
  // Registered by the music subsystem; looked up once per run.
  create_entity(a, 1, 1, a.world.types().find("soundController"));
  g().room_pre = kNone;
  if (a.system() == SystemKind::kAndroid)
    a.platform().callService("text", "set_font", nlohmann::json::array({"Roboto"}));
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
}

void appController::onScreenEnd() {
  if (app().screen() != app().ids.rm_free_res) g().room_pre = app().screen();
}

}  // namespace tt::game
