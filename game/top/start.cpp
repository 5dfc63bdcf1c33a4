#include "game/top/start.h"

#include "game/age/age_input_controller.h"
#include "game/base/helpers.h"
#include "game/base/navigation.h"
#include "game/base/settings.h"
#include "game/lang/pack_service.h"
#include "game/promo/ipromo.h"
#include "game/services/mediation.h"
#include "game/services/metrica_controller.h"
#include "game/top/app_controller.h"
#include "game/top/bg.h"
#include "game/ui/mt_pool.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <string>

namespace tt::game {

namespace {

constexpr int kSettleFrames = 90;  // after the controllers exist, before the time-out
constexpr int kWaitReady = 30;     // time-out when both services are ready
constexpr int kWaitNotReady = 90;  // time-out while one is not

// Device languages with their own interface texts and sound packs; English
// is the fallback and not listed.
constexpr std::array<std::string_view, 18> kDeviceLanguages = {"ar", "de", "es", "fa", "fr", "hi",
                                                               "id", "it", "nl", "pl", "pt", "ro",
                                                               "ru", "th", "tr", "uk", "vi", "zh"};

// The two-letter code of a device language, also with a region ("pt-BR",
// "pt_BR" -> "pt"); empty for anything else.
std::string languageCode(std::string_view lang) {
  if (lang.size() < 2) return {};
  if (lang.size() > 2 && lang[2] != '-' && lang[2] != '_') return {};
  std::string code(lang.substr(0, 2));
  for (char& c : code) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return {};
  }
  return code;
}

bool supported(std::string_view code) {
  return std::find(kDeviceLanguages.begin(), kDeviceLanguages.end(), code) !=
         kDeviceLanguages.end();
}

template <class T>
void createController(App& app) {
  create_entity(app, 1, 1, app.world.types().idOf<T>());
}

}  // namespace

void start::onCreate() {
  App& a = app();
  g().initialize = false;
  g().remote_init = false;
  a.world.create<age_input_controller>(0, 0, 0);
  image = g().spr_splash;
  frame = 0;
  anim_speed = kSplashSpeed;
  assets_init = a.system() != SystemKind::kAndroid;
  if (a.system() == SystemKind::kWindows) {
    // Developer builds: straight to the menu on the next frame.
    runUser(kCreateControllers);
    runUser(kArmTimeout);
    timer[kLeaveTimer] = 1;
    return;
  }
  // Not through the sound switch: the settings are not loaded yet.
  if (a.world.sounds().valid(g().snd_start_logo))
    a.platform().audio().play(g().snd_start_logo, a.world.sounds().get(g().snd_start_logo), 10,
                              false);
}

void start::onAnimationEnd() {
  anim_speed = 0;
  frame = static_cast<float>(std::max(frameCount() - 1, 0));
  if (!assets_init) return;
  dlog(app(), "start: splash ended");
  runUser(kCreateControllers);
}

void start::onNotify(const nlohmann::json& note) {
  if (assets_init || !is_notification(note, "system", "assets_copied")) return;
  assets_init = true;
  dlog(app(), "start: included files ready");
  if (anim_speed == 0) runUser(kCreateControllers);
}

void start::onUser(int n) {
  if (n == kCreateControllers) createControllers();
  if (n == kArmTimeout) armTimeout();
}

void start::createControllers() {
  if (controllers_made_) return;
  controllers_made_ = true;
  App& a = app();
  startupset(a);
  dlog(a, "start: creating controllers");
  // appController creates the sequencer, so it exists before mtPool.
  createController<appController>(a);
  createController<mtPool>(a);
  createController<bg>(a);
  createController<mediation>(a);
  createController<metrica_controller>(a);
  createController<ipromo_control>(a);  // kept for the run: the menu's badge
  timer[kSettleTimer] = kSettleFrames;
}

void start::armTimeout() {
  timer[kLeaveTimer] = g().initialize && g().remote_init ? kWaitReady : kWaitNotReady;
  dlog(app(), "start: time-out " + std::to_string(timer[kLeaveTimer]));
}

void start::onTimer(int n) {
  if (n == kSettleTimer) {
    runUser(kArmTimeout);
    dlog(app(), "start: waiting for services");
    return;
  }
  if (n != kLeaveTimer) return;
  App& a = app();
  sprite_delete_safe(a, image);
  image = kNoImage;
  dlog(a, "start: to the menu");
  room_goto_ext(a, a.ids.rm_menu, 0, true);
}

void start::onDraw() {
  Renderer& r = app().platform().renderer();
  r.clear(kWhite);
  if (world().images().exists(image)) {
    ImageDraw d;
    d.image = image;
    d.frame = frameIndex();
    d.x = static_cast<float>(g().ref_width / 2);
    d.y = static_cast<float>(g().ref_height / 2);
    r.drawImage(d);
  }
  // Both services ready and the splash done: leave on the next frame.
  if (g().initialize && g().remote_init && timer[kLeaveTimer] > 2) timer[kLeaveTimer] = 1;
}

void startupset(App& app) {
  Platform& p = app.platform();
  Globals& g = app.g;
  p.callService("crash_log", "init", nlohmann::json::array());
  p.callService("crash_log", "set_project", nlohmann::json::array({"tinytunes"}));
  app.world.random().seed(p.entropy());
  p.setPowerSaving(false);
  g.ad = 1;
  g.room_next_ = kNone;
  g.project_directory = p.projectDirectory();
  g.load_res.clear();
  get_setting(app);
  if (g.current_mod == "XX") choose_first_language(app);
}

void choose_first_language(App& app) {
  Platform& p = app.platform();
  Globals& g = app.g;
  const std::string code = languageCode(p.deviceLanguage());
  if (!p.online() || !supported(code)) {
    g.current_mod = "en";
    save_settings(app);
    return;
  }
  g.setting["loc_lang"] = code;
  g.current_mod = code;
  if (pack_download(app, code)) g.auto_lang = true;
  save_settings(app);
}

void setup_start_view(App& app) {
  Globals& g = app.g;
  int win_w = 0, win_h = 0;
  app.platform().windowSize(win_w, win_h);
  const auto ref_w = static_cast<float>(g.ref_width);
  const auto ref_h = static_cast<float>(g.ref_height);
  ViewPort& v = app.world.view;
  v.x = 0;
  v.y = 0;
  v.w = ref_w;
  v.h = ref_h;
  g.display_w = win_w;
  g.display_h = win_h;
  if (win_w > 0 && win_h > 0) app.view_fit = {win_w, win_h};
  if (win_w <= 0 || win_h <= 0) {
    // No usable window size: show the area unscaled.
    v.port_x = v.port_y = 0;
    v.port_w = ref_w;
    v.port_h = ref_h;
    return;
  }
  // The reference area at the largest scale that fits, centred; the view
  // grows around it to the window's own shape, so the frame canvas fills
  // the window and the white of the splash reaches every edge.
  const float fw = static_cast<float>(win_w), fh = static_cast<float>(win_h);
  const float scale = std::min(fw / ref_w, fh / ref_h);
  v.w = fw / scale;
  v.h = fh / scale;
  v.x = (ref_w - v.w) / 2;
  v.y = (ref_h - v.h) / 2;
  v.port_x = v.port_y = 0;
  v.port_w = fw;
  v.port_h = fh;
}

}  // namespace tt::game
