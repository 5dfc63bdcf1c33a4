/*
 * Drives adverts from screen changes, frame timers and SDK notifications. Arriving on an advert
 * screen arms a timer that places the banner, or asks for an add when none is in place; the SDK's
 * answer comes back through onNotify and arms the next timer. Leaving for another kind of screen
 * hides the banner and starts a countdown to its removal. Interstitials go round a loop of load,
 * show, end and pause, held in int_load, time_inter and two timers. Metrics calls are skipped when
 * there is no metrics controller.
 */
#include "game/services/mediation.h"

#include "game/base/helpers.h"
#include "game/services/metrica_controller.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace tt::game {

namespace {

// Frame counts at 30 frames per second.
constexpr int kFirstBannerAdd = 150;
constexpr int kFirstInterstitialLoad = 900;
constexpr int kRetryLoad = 450;
constexpr int kBannerOnScreenStart = 40;
constexpr int kBannerAfterLoad = 10;
// 25 seconds hidden before the banner is removed; showBanner cancels the countdown, so a quick
// return to an advert screen reuses the loaded banner.
constexpr int kBannerRemoval = 750;
constexpr int kReloadSoon = 60;
constexpr int kInterstitialPause = 900;

// Never a literal in the code: each build supplies its own keys.
constexpr std::string_view kAppKeyIos = TINYTUNES_ADS_KEY_IOS;
constexpr std::string_view kAppKey = TINYTUNES_ADS_KEY;

const nlohmann::json& noArgs() {
  static const nlohmann::json none = nlohmann::json::array();
  return none;
}

// SDK answers: a truth value or a number; anything else is false / 0.
bool truthy(const nlohmann::json& v) {
  // Booleans need their own branch because the JSON library does not count them as numbers.
  if (v.is_boolean()) return v.get<bool>();
  return v.is_number() && v.get<double>() != 0;
}

float number(const nlohmann::json& v) {
  return v.is_number() ? v.get<float>() : 0.f;
}

}  // namespace

void mediation::onCreate() {
  App& a = app();
  g().ads_list = {a.ids.firstRoom, a.ids.secondRoom, a.ids.thirdRoom};
  metrics_type_ = a.world.types().find("metrica_controller");
  time_inter = true;
  int_load = false;
  ini_banner = false;
  const std::string_view key = a.system() == SystemKind::kIos ? kAppKeyIos : kAppKey;
  sdk("ads_init", nlohmann::json::array({key, 0}));
  timer[kAddBannerTimer] = kFirstBannerAdd;
  timer[kLoadInterstitialTimer] = kFirstInterstitialLoad;
  callback = kNoCallback;
  g().room_next_ = kNone;
  g().room_pre = kNone;
  xx_pad = 0;
  yy_pad = 0;
  // A missing or non-numeric answer becomes 0 and a negative one is raised to 0, so onOverlayDraw
  // never sees a size below zero.
  b_width = std::max(number(sdk("ads_banner_width")), 0.f);
  b_height = std::max(number(sdk("ads_banner_height")), 0.f);
}

bool mediation::isAdScreen(ScreenId screen) const {
  // room_next_ and room_pre hold kNone until a screen change sets them, so "no screen" has to be
  // ruled out before the search.
  if (screen == kNone) return false;
  const auto& list = g().ads_list;
  return std::find(list.begin(), list.end(), screen) != list.end();
}

// Created right after this controller; absent in some test worlds.
metrica_controller* mediation::metrics() const {
  // The cast gives null when there is no such entity, so callers test the result before using it.
  return dynamic_cast<metrica_controller*>(world().first(metrics_type_));
}

nlohmann::json mediation::sdk(std::string_view operation) {
  return sdk(operation, noArgs());
}

nlohmann::json mediation::sdk(std::string_view operation, const nlohmann::json& args) {
  return app().platform().callService("ads", operation, args);
}

bool mediation::bannerInPlace() {
  // Only the number 1 counts as in place; a boolean true does not.
  const nlohmann::json state = sdk("ads_banner_state");
  return state.is_number() && state.get<double>() == 1;
}

void mediation::onTimer(int n) {
  switch (n) {
    case kAddBannerTimer:
      sdk("ads_banner_add");
      return;
    case kPlaceBannerTimer:
      if (g().ad == 0) return;
      // With no banner in place this only asks for an add. The "loaded" notification then arms
      // this timer again, and the second pass does the placing.
      if (!bannerInPlace()) {
        addBannerWhenDue();
        return;
      }
      set_banner_position(app().screen());
      return;
    case kRemoveBannerTimer:
      dlog(app(), "REMOVE BANNER");
      sdk("ads_banner_remove");
      // Cleared with the removal so that the frame is not drawn and before_banner is not counted
      // for a banner that is gone.
      ini_banner = false;
      return;
    case kLoadInterstitialTimer:
      if (!int_load) sdk("ads_interstitial_load");
      return;
    case kAllowInterstitialTimer:
      time_inter = true;
      return;
    default:
      return;
  }
}

// A pending add (the first one, or a retry after a failed load) keeps its
// own time.
void mediation::addBannerWhenDue() {
  if (timer[kAddBannerTimer] != -1) return;
  ini_banner = false;
  timer[kAddBannerTimer] = 1;
}

// The screen is a parameter because onScreenEnd passes the one about to open, while the timer
// passes the current one.
void mediation::set_banner_position(ScreenId screen) {
  if (!isAdScreen(screen)) return;
  // Top-left of the overlay, where the frame is drawn.
  sdk("ads_banner_set_position", nlohmann::json::array({3, 4}));
  xx_pad = 0;
  yy_pad = 0;
  runUser(kShowBanner);
}

void mediation::onUser(int n) {
  if (n == kHideBanner) hideBanner();
  if (n == kShowBanner) showBanner();
  if (n == kShowInterstitial) showInterstitial();
}

void mediation::hideBanner() {
  // Read before the banner is hidden, since afterwards the answer could no longer tell whether it
  // had been showing. after_banner is reported only if it had.
  const bool was_visible = truthy(sdk("ads_banner_visible"));
  sdk("ads_banner_set_visible", nlohmann::json::array({0}));
  asked_visible_ = false;
  timer[kRemoveBannerTimer] = kBannerRemoval;
  dlog(app(), "SET BANNER VIS 0");
  if (!was_visible) return;
  if (metrica_controller* m = metrics()) m->after_banner();
}

void mediation::showBanner() {
  metrica_controller* m = metrics();
  // before_banner raises the count that show_banner reports below, so it has to come first for
  // both to carry the same number.
  if (ini_banner && m) m->before_banner();
  sdk("ads_banner_set_visible", nlohmann::json::array({1}));
  asked_visible_ = true;
  timer[kRemoveBannerTimer] = -1;
  dlog(app(), "SET BANNER VIS 1");
  if (bannerInPlace() && ini_banner && m) m->show_banner();
}

void mediation::showInterstitial() {
  // Adverts turned off, or the pause after the last interstitial, end the request with no load
  // armed.
  if (g().ad == 0 || !time_inter) return;
  if (!int_load) {
    timer[kLoadInterstitialTimer] = kReloadSoon;
    return;
  }
  // Sound stays paused until endInterstitial resumes it, on a close with status 1 or a failed
  // show.
  app().platform().audio().pauseAll();
  if (metrica_controller* m = metrics()) m->before_inter();
  sdk("ads_interstitial_show", nlohmann::json::array({""}));
}

void mediation::onScreenStart() {
  const ScreenId here = app().screen();
  if (here == app().ids.rm_free_res) return;
  // Kept across the change by the end of the advert screen before.
  if (isAdScreen(g().room_pre)) return;
  if (!isAdScreen(here)) return;
  timer[kPlaceBannerTimer] = kBannerOnScreenStart;
}

void mediation::onScreenEnd() {
  const ScreenId here = app().screen();
  if (here == app().ids.rm_free_res) return;
  // Between two advert screens the banner stays and is only placed again for the next one. From an
  // advert screen to rm_menu it is hidden, and removed 750 frames later.
  if (isAdScreen(g().room_next_) && isAdScreen(here)) {
    if (g().ad != 0) set_banner_position(g().room_next_);
    return;
  }
  runUser(kHideBanner);
}

void mediation::onNotify(const nlohmann::json& note) {
  if (text_member(note, "service") != "ads") return;
  const auto kind = note.find("kind");
  // Tested before the member checks, so a consent note without an action or status is not logged
  // as malformed.
  if (kind != note.end() && kind->is_string() && *kind == "consent") return;
  const auto action = note.find("action");
  const auto status = note.find("status");
  if (kind == note.end() || !kind->is_string() || action == note.end() || !action->is_string() ||
      status == note.end() || !status->is_number()) {
    ignore(note, "missing or malformed members");
    return;
  }
  const std::string_view what = action->get_ref<const std::string&>();
  const double value = status->get<double>();
  if (*kind == "interstitial") {
    if (!onInterstitial(what, value)) ignore(note, "unknown action");
    return;
  }
  if (*kind == "banner") {
    if (!onBanner(what, value)) ignore(note, "unknown action");
    return;
  }
  ignore(note, "unknown kind");
}

bool mediation::onInterstitial(std::string_view action, double status) {
  if (action == "loaded") {
    // Any status but 1 is a failed load: it is counted as no fill and tried again after 450
    // frames, 15 seconds.
    int_load = status == 1;
    if (int_load) return true;
    if (metrica_controller* m = metrics()) m->no_fill("inter");
    timer[kLoadInterstitialTimer] = kRetryLoad;
    return true;
  }
  if (action == "closed") {
    // A normal run sends "shown" with 1 and then "closed" with 1. The first runs the callback and
    // empties it; the second finds none waiting, logs that and ends the interstitial.
    runCallback();
    if (status == 1) endInterstitial();
    return true;
  }
  if (action == "shown") {
    runCallback();
    // Failed to show: ends the request as a close would.
    if (status == 0) endInterstitial();
    return true;
  }
  return action == "clicked";
}

bool mediation::onBanner(std::string_view action, double status) {
  if (action == "loaded") {
    if (status == 1) {
      ini_banner = true;
      // Placing waits 10 frames after the load and goes through the timer, which checks the `ad`
      // setting and the current screen again.
      timer[kPlaceBannerTimer] = kBannerAfterLoad;
      return true;
    }
    ini_banner = false;
    if (metrica_controller* m = metrics()) m->no_fill("banner");
    timer[kAddBannerTimer] = kRetryLoad;
    return true;
  }
  return action == "clicked";
}

void mediation::runCallback() {
  // Emptied before the caller runs, so a second notification cannot run it again and a callback
  // set during the run is kept.
  const Callback waiting = std::exchange(callback, kNoCallback);
  if (waiting.isNone()) {
    dlog(app(), "mediation: no interstitial callback waiting");
    return;
  }
  Entity* caller = waiting.entity(world());
  if (!caller) return;
  // Idled before the callback runs, so a new value the callback gives this timer is not
  // overwritten.
  caller->timer[kCallerFallbackTimer] = -1;
  waiting.run(world());
}

void mediation::endInterstitial() {
  app().platform().audio().resumeAll();
  time_inter = false;
  // The next load is asked for after 60 frames but showing is allowed only after 900, which leaves
  // 840 frames for it to arrive. int_load must be false by then, or the load timer does nothing.
  timer[kLoadInterstitialTimer] = kReloadSoon;
  timer[kAllowInterstitialTimer] = kInterstitialPause;
  int_load = false;
  if (metrica_controller* m = metrics()) m->after_inter();
}

void mediation::ignore(const nlohmann::json& note, std::string_view why) {
  dlog(app(),
       "mediation: ignored ads notification (" + std::string(why) + ") " + detail::jsonText(note));
}

void mediation::onOverlayDraw() {
  // Only a loaded banner last set visible can be on the display; the SDK is
  // asked only then, not every frame of the run.
  if (!ini_banner || !asked_visible_ ||
      !app().platform().serviceFlag("ads", "ads_banner_on_display"))
    return;
  const std::array<float, 4> rect{xx_pad, yy_pad, b_width, b_height};
  // frame_rect_ starts at -1 throughout and the banner size is never negative, so the first draw
  // always builds the strip.
  if (rect != frame_rect_) {
    frame_ = bannerFrame(xx_pad, yy_pad, b_width, b_height);
    frame_rect_ = rect;
  }
  app().platform().renderer().drawStrip(frame_);
}

}  // namespace tt::game
