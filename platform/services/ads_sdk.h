// Stand-in of the ads SDK: banners and interstitials with test adverts.
//
// Calls answer at once; load and show results come later as notifications
// {"service":"ads","kind":"banner"|"interstitial","action":"loaded"|
// "shown"|"closed","status":1 or 0}, as the SDK on a phone sends them.
// Whether a request fills and how long each step takes are settings.
//
// Consent: ads_init starts the consent flow the settings choose. With
// kAgeGate the SDK first asks the game for its age gate
// {"service":"ads","kind":"consent","action":"age_gate"}; with kConsent or
// kAgeGate it then reports {"service":"ads","kind":"consent","action":
// "ready"}, both consent_frames after ads_init. ads_read_consent answers the
// consent value; ads_set_age [age] takes the adult's age (answers null).
//
// The adverts are drawn by the backend above the game (a DeviceView): the
// banner, banner_width x banner_height at the window's top-left corner
// (where the game's banner frame expects it), while it is loaded and set
// visible; the interstitial over the whole window from its "shown" until its
// "closed" notification. While the interstitial is up it takes the pointers
// and the back key; its close button or the back key closes it.
#pragma once

#include "platform/services/device_view.h"
#include "platform/services/service.h"
#include "platform/services/test_adverts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tt::services {

// Which load requests the "network" fills.
struct AdsFill {
  enum class Mode : uint8_t { kAlways, kNever, kEveryNth };
  Mode mode = Mode::kAlways;
  int every = 2;  // kEveryNth: requests every, 2 * every, ... fill (1-based)
  friend bool operator==(const AdsFill&, const AdsFill&) = default;
};

enum class AdsConsent : uint8_t { kNone, kConsent, kAgeGate };

struct AdsSdkSettings {
  AdsFill banner_fill;
  AdsFill interstitial_fill;
  // Delays in frames at 30 per second; -1: the step never comes.
  int banner_load_frames = 30;
  int interstitial_load_frames = 45;
  int shown_frames = 10;     // from the show call until the advert is up (or failed)
  int closed_frames = 150;   // from shown until it closes by itself; -1: only the viewer closes it
  int close_tap_frames = 8;  // from the viewer's close until "closed" (at least 0)
  // Banner size in overlay units (window pixels).
  int banner_width = 320;
  int banner_height = 50;
  // The consent flow ads_init starts, and the value ads_read_consent gives.
  AdsConsent consent = AdsConsent::kNone;
  std::string consent_value = "personalized";
  int consent_frames = 20;  // from ads_init to the flow's notifications
  friend bool operator==(const AdsSdkSettings&, const AdsSdkSettings&) = default;
};

class AdsSdk final : public Service, private DeviceView {
 public:
  AdsSdk() = default;
  explicit AdsSdk(AdsSdkSettings settings) : settings_(settings) {}

  std::string_view name() const override { return "ads"; }
  Json call(std::string_view call, const Json& args, Outbox& out) override;
  std::optional<bool> flag(std::string_view call) override;
  DeviceView* deviceView() override { return this; }

  const std::string& appKey() const { return app_key_; }
  // An interstitial covers the window (what the promotion service asks).
  bool advertShowing() const { return interstitialUp(); }
  // The age the game passed, once it has.
  std::optional<int> age() const { return age_; }

 private:
  enum class Banner : uint8_t { kNone, kLoading, kLoaded };
  // kShowing: asked to show, not up yet; kUp: covers the window; kClosing:
  // closed by the viewer, still covering it until "closed".
  enum class Inter : uint8_t { kNone, kLoading, kLoaded, kShowing, kUp, kClosing };

  static bool fills(const AdsFill& fill, uint64_t request);
  static void postAfter(Outbox& out, int frames, Outbox::Producer make);
  void addBanner(Outbox& out);
  void removeBanner();
  void loadInterstitial(Outbox& out);
  Json showInterstitial(Outbox& out);
  void closeByViewer(Outbox& out);
  void startConsentFlow(Outbox& out);
  bool interstitialUp() const { return inter_ == Inter::kUp || inter_ == Inter::kClosing; }

  // --- DeviceView ---
  bool showing() const override;
  void drawView(const ViewTarget& target) override;
  bool takesInput() const override { return interstitialUp(); }
  void viewPointer(const ViewPointer& event, Outbox& out) override;
  void viewBack(Outbox& out) override;

  AdsSdkSettings settings_;
  std::string app_key_;
  std::optional<int> age_;
  Banner banner_ = Banner::kNone;
  bool banner_visible_ = false;
  Inter inter_ = Inter::kNone;
  // Request numbers: a result is delivered only for the latest request.
  uint64_t banner_requests_ = 0;
  uint64_t inter_requests_ = 0;
  uint64_t shows_ = 0;  // tells one show's close from another's

  // The picture; the close button is hit-tested where it was last drawn.
  TextImage banner_label_{"Test advert"};
  TextImage inter_title_{"Test advert"};
  TextImage inter_caption_{"Interstitial"};
  int drawn_w_ = 0, drawn_h_ = 0;
  std::array<bool, kPointerCount> pressed_on_close_{};
};

}  // namespace tt::services
