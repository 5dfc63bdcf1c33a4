// Stand-in of the cross-promotion service: one promotion, with a life, a
// pause, a link and an icon from the settings.
//
// promo_init [0] answers null and reports {"service":"promo","event":"ready"}
// ready_frames later. promo_validate answers `validate`; promo_get the
// promotion's name ("empty_promo": none); promo_life and promo_pause whole
// seconds; promo_link the address; promo_picture the icon's name and
// promo_icon [name] the included image it is drawn from; promo_is_playing_ad
// whether the ads stand-in's interstitial covers the window.
//
// The game asks none of this on Windows (only promo_init), so the settings
// matter on the other systems.
#pragma once

#include "platform/services/service.h"

#include <functional>
#include <string>

namespace tt::services {

struct PromoSettings {
  bool validate = true;
  std::string promo = "tiny_drums";
  int life_seconds = 5;
  int pause_seconds = 10;
  std::string link = "https://tinytunes.example/apps/tiny-drums";
  std::string icon = "UI/promo/icon.png";  // included image
  int ready_frames = 30;                   // -1: never ready (as on Windows)
  friend bool operator==(const PromoSettings&, const PromoSettings&) = default;
};

class PromoService final : public Service {
 public:
  // `advert_showing` tells whether an advert covers the window; none: never.
  explicit PromoService(PromoSettings settings = {}, std::function<bool()> advert_showing = {})
      : settings_(std::move(settings)), advert_showing_(std::move(advert_showing)) {}
  std::string_view name() const override { return "promo"; }
  Json call(std::string_view call, const Json& args, Outbox& out) override;

 private:
  PromoSettings settings_;
  std::function<bool()> advert_showing_;
};

}  // namespace tt::services
