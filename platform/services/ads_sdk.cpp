#include "platform/services/ads_sdk.h"

namespace tt::services {

namespace {

Json note(std::string_view kind, std::string_view action, int status) {
  return {{"service", "ads"}, {"kind", kind}, {"action", action}, {"status", status}};
}

bool truthy(const Json& args) {
  if (!args.is_array() || args.empty()) return false;
  const Json& v = args[0];
  if (v.is_boolean()) return v.get<bool>();
  return v.is_number() && v.get<double>() != 0;
}

}  // namespace

bool AdsSdk::fills(const AdsFill& fill, uint64_t request) {
  switch (fill.mode) {
    case AdsFill::Mode::kAlways:
      return true;
    case AdsFill::Mode::kNever:
      return false;
    case AdsFill::Mode::kEveryNth:
      return fill.every > 0 && request % static_cast<uint64_t>(fill.every) == 0;
  }
  return false;
}

Json AdsSdk::call(std::string_view call, const Json& args, Outbox& out) {
  if (call == "ads_init") {
    if (args.is_array() && !args.empty() && args[0].is_string())
      app_key_ = args[0].get<std::string>();
    return nullptr;
  }
  if (call == "ads_banner_width") return settings_.banner_width;
  if (call == "ads_banner_height") return settings_.banner_height;
  if (call == "ads_banner_add") addBanner(out);
  if (call == "ads_banner_remove") removeBanner();
  if (call == "ads_banner_set_visible") banner_visible_ = truthy(args);
  if (call == "ads_banner_visible") return banner_visible_;
  if (call == "ads_banner_state") return banner_ == Banner::kLoaded ? 1 : 0;
  if (call == "ads_banner_on_display") return banner_ == Banner::kLoaded && banner_visible_;
  if (call == "ads_interstitial_load") loadInterstitial(out);
  if (call == "ads_interstitial_show") return showInterstitial(out);
  return nullptr;
}

// A new add replaces the banner in place or loading.
void AdsSdk::addBanner(Outbox& out) {
  banner_ = Banner::kLoading;
  const uint64_t request = ++banner_requests_;
  const bool filled = fills(settings_.banner_fill, request);
  out.postWhenDue(
      [this, request, filled]() -> Json {
        if (request != banner_requests_ || banner_ != Banner::kLoading) return nullptr;
        banner_ = filled ? Banner::kLoaded : Banner::kNone;
        return note("banner", "loaded", filled ? 1 : 0);
      },
      settings_.banner_load_frames);
}

void AdsSdk::removeBanner() {
  banner_ = Banner::kNone;
  banner_visible_ = false;
  ++banner_requests_;  // a load in flight comes to nothing
}

// A loaded or showing interstitial stays; the request is not repeated.
void AdsSdk::loadInterstitial(Outbox& out) {
  if (inter_ == Inter::kLoaded || inter_ == Inter::kShowing) return;
  inter_ = Inter::kLoading;
  const uint64_t request = ++inter_requests_;
  const bool filled = fills(settings_.interstitial_fill, request);
  out.postWhenDue(
      [this, request, filled]() -> Json {
        if (request != inter_requests_ || inter_ != Inter::kLoading) return nullptr;
        inter_ = filled ? Inter::kLoaded : Inter::kNone;
        return note("interstitial", "loaded", filled ? 1 : 0);
      },
      settings_.interstitial_load_frames);
}

// Without a loaded interstitial the show fails: shown with status 0.
Json AdsSdk::showInterstitial(Outbox& out) {
  if (inter_ != Inter::kLoaded) {
    out.post(note("interstitial", "shown", 0), settings_.shown_frames);
    return nullptr;
  }
  inter_ = Inter::kShowing;
  out.post(note("interstitial", "shown", 1), settings_.shown_frames);
  out.postWhenDue(
      [this]() -> Json {
        inter_ = Inter::kNone;
        return note("interstitial", "closed", 1);
      },
      settings_.shown_frames + settings_.closed_frames);
  return nullptr;
}

}  // namespace tt::services
