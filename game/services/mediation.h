// The ads controller: lives for the whole run.
//
// Drives the ads SDK (service "ads"): keeps a banner on the advert screens
// (ads_list), loads interstitials in the background and shows one when a
// music screen asks, and draws a glowing frame around the visible banner.
//
// SDK notifications: {"service":"ads","kind":"banner"|"interstitial",
// "action":"loaded"|"shown"|"closed"|"clicked","status":<number>}; kind
// "consent" belongs to the age gate and is left alone.
//
// Interstitial callers check `ad`, time_inter and int_load, arm their own
// kCallerFallbackTimer, run kShowInterstitial, then set `callback`: the
// first shown or closed notification idles the caller's fallback timer and
// runs the callback, once, if the caller still exists.
#pragma once

#include "engine/render.h"
#include "game/base/app.h"
#include "game/base/callback.h"
#include "game/services/banner_frame.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string_view>

namespace tt::game {

class metrica_controller;

class mediation : public Obj {
 public:
  // Custom handlers other code runs.
  static constexpr int kHideBanner = 0, kShowBanner = 1, kShowInterstitial = 10;
  // Timers. Other code sets kPlaceBannerTimer to 1 to show the banner again
  // on an advert screen, kLoadInterstitialTimer to 60 to load an
  // interstitial two seconds later.
  static constexpr int kAddBannerTimer = 1, kPlaceBannerTimer = 3, kRemoveBannerTimer = 4,
                       kLoadInterstitialTimer = 5, kAllowInterstitialTimer = 10;
  // The interstitial caller's timer that the callback idles.
  static constexpr int kCallerFallbackTimer = 0;

  bool time_inter = true;           // false from the end of an interstitial until 900 frames later
  bool int_load = false;            // an interstitial is loaded and ready to show
  bool ini_banner = false;          // the SDK has a loaded banner
  Callback callback;                // the waiting interstitial caller
  float xx_pad = 0, yy_pad = 0;     // banner's top-left corner, overlay units
  float b_width = 0, b_height = 0;  // banner size from the SDK, overlay units

  void onCreate() override;
  void onTimer(int n) override;
  void onUser(int n) override;
  void onScreenStart() override;
  void onScreenEnd() override;
  void onNotify(const nlohmann::json& note) override;
  void onOverlayDraw() override;

  // On an advert screen: places the banner where the frame is drawn and
  // shows it. Elsewhere nothing.
  void set_banner_position(ScreenId screen);
  bool isAdScreen(ScreenId screen) const;

 private:
  nlohmann::json sdk(std::string_view operation);
  nlohmann::json sdk(std::string_view operation, const nlohmann::json& args);
  bool bannerInPlace();
  void addBannerWhenDue();
  void hideBanner();
  void showBanner();
  void showInterstitial();
  // False for an action the controller does not know.
  bool onInterstitial(std::string_view action, double status);
  bool onBanner(std::string_view action, double status);
  void runCallback();
  void endInterstitial();
  void ignore(const nlohmann::json& note, std::string_view why);
  metrica_controller* metrics() const;

  // The frame's strip, rebuilt only when the banner moves or changes size.
  std::array<StripVertex, kBannerFrameVertices> frame_{};
  std::array<float, 4> frame_rect_{-1, -1, -1, -1};
  TypeId metrics_type_ = kNone;
  bool asked_visible_ = false;  // the last visibility set was 1
};

}  // namespace tt::game
