// Stand-in of the ads SDK: banners and interstitials with test adverts.
//
// Calls answer at once; load and show results come later as notifications
// {"service":"ads","kind":"banner"|"interstitial","action":"loaded"|
// "shown"|"closed","status":1 or 0}, as the SDK on a phone sends them.
// Whether a request fills and how long each step takes are settings.
// The test adverts are not drawn: a service has no way into the renderer.
#pragma once

#include "platform/services/service.h"

#include <cstdint>
#include <string>

namespace tt::services {

// Which load requests the "network" fills.
struct AdsFill {
  enum class Mode : uint8_t { kAlways, kNever, kEveryNth };
  Mode mode = Mode::kAlways;
  int every = 2;  // kEveryNth: requests every, 2 * every, ... fill (1-based)
};

struct AdsSdkSettings {
  AdsFill banner_fill;
  AdsFill interstitial_fill;
  // Delays in frames at 30 per second.
  int banner_load_frames = 30;
  int interstitial_load_frames = 45;
  int shown_frames = 10;    // from the show call until the advert is up (or failed)
  int closed_frames = 150;  // from shown until the viewer closes it
  // Banner size in overlay units.
  int banner_width = 320;
  int banner_height = 50;
};

class AdsSdk final : public Service {
 public:
  AdsSdk() = default;
  explicit AdsSdk(AdsSdkSettings settings) : settings_(settings) {}

  std::string_view name() const override { return "ads"; }
  Json call(std::string_view call, const Json& args, Outbox& out) override;

  const std::string& appKey() const { return app_key_; }

 private:
  enum class Banner : uint8_t { kNone, kLoading, kLoaded };
  enum class Inter : uint8_t { kNone, kLoading, kLoaded, kShowing };

  static bool fills(const AdsFill& fill, uint64_t request);
  void addBanner(Outbox& out);
  void removeBanner();
  void loadInterstitial(Outbox& out);
  Json showInterstitial(Outbox& out);

  AdsSdkSettings settings_;
  std::string app_key_;
  Banner banner_ = Banner::kNone;
  bool banner_visible_ = false;
  Inter inter_ = Inter::kNone;
  // Request numbers: a result is delivered only for the latest request.
  uint64_t banner_requests_ = 0;
  uint64_t inter_requests_ = 0;
};

}  // namespace tt::services
