/*
 * Answers advert calls by name and runs the banner and the interstitial as small state machines. A
 * call changes the state at once and posts a producer to the outbox; when due, the producer makes
 * the next change and returns the notification. Producers that change state carry the number of
 * their request or show, and return null once that number or the state has moved on. They also
 * capture this, so the object must outlive those still pending. Drawing and input read the same
 * state.
 */
#include "platform/services/ads_sdk.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace tt::services {

namespace {

Json note(std::string_view kind, std::string_view action, int status) {
  return {{"service", "ads"}, {"kind", kind}, {"action", action}, {"status", status}};
}

// Reads only the first argument: a boolean as it is, a number as true unless zero. A missing
// argument, a string or null counts as false, so such a call hides the banner.
bool truthy(const Json& args) {
  if (!args.is_array() || args.empty()) return false;
  const Json& v = args[0];
  if (v.is_boolean()) return v.get<bool>();
  return v.is_number() && v.get<double>() != 0;
}

}  // namespace

// A negative delay posts nothing, so the state waiting on that step stays: a banner load at -1
// frames remains kLoading until it is removed.
void AdsSdk::postAfter(Outbox& out, int frames, Outbox::Producer make) {
  if (frames >= 0) out.postWhenDue(std::move(make), frames);
}

bool AdsSdk::fills(const AdsFill& fill, uint64_t request) {
  switch (fill.mode) {
    case AdsFill::Mode::kAlways:
      return true;
    case AdsFill::Mode::kNever:
      return false;
    case AdsFill::Mode::kEveryNth:
      // Requests count from 1, so with every = 2 request 1 leaves remainder 1 and goes unfilled,
      // while request 2 fills. The test for a positive every must come first: a remainder by zero
      // is undefined.
      return fill.every > 0 && request % static_cast<uint64_t>(fill.every) == 0;
  }
  return false;
}

void AdsSdk::startConsentFlow(Outbox& out) {
  if (settings_.consent == AdsConsent::kNone || settings_.consent_frames < 0) return;
  const auto note = [](std::string_view action) {
    return Json{{"service", "ads"}, {"kind", "consent"}, {"action", action}};
  };
  if (settings_.consent == AdsConsent::kAgeGate)
    out.post(note("age_gate"), settings_.consent_frames);
  out.post(note("ready"), settings_.consent_frames);
}

Json AdsSdk::call(std::string_view call, const Json& args, Outbox& out) {
  if (call == "ads_init") {
    if (args.is_array() && !args.empty() && args[0].is_string())
      app_key_ = args[0].get<std::string>();
    startConsentFlow(out);
    return nullptr;
  }
  if (call == "ads_read_consent") return settings_.consent_value;
  if (call == "ads_set_age") {
    if (args.is_array() && !args.empty() && args[0].is_number_integer()) age_ = args[0].get<int>();
    return nullptr;
  }
  if (call == "ads_banner_width") return settings_.banner_width;
  if (call == "ads_banner_height") return settings_.banner_height;
  if (call == "ads_banner_add") addBanner(out);
  if (call == "ads_banner_remove") removeBanner();
  if (call == "ads_banner_set_visible") banner_visible_ = truthy(args);
  if (call == "ads_banner_visible") return banner_visible_;
  if (call == "ads_banner_state") return banner_ == Banner::kLoaded ? 1 : 0;
  // Flags are answered through the same method that serves direct flag queries, so both routes
  // agree; nullopt lets the remaining names be tried.
  if (const std::optional<bool> answer = flag(call)) return *answer;
  if (call == "ads_interstitial_load") loadInterstitial(out);
  if (call == "ads_interstitial_show") return showInterstitial(out);
  return nullptr;
}

std::optional<bool> AdsSdk::flag(std::string_view call) {
  if (call == "ads_banner_on_display") return banner_ == Banner::kLoaded && banner_visible_;
  return std::nullopt;
}

// A new add replaces the banner in place or loading.
void AdsSdk::addBanner(Outbox& out) {
  banner_ = Banner::kLoading;
  const uint64_t request = ++banner_requests_;
  const bool filled = fills(settings_.banner_fill, request);
  postAfter(out, settings_.banner_load_frames, [this, request, filled]() -> Json {
    // If request 1 is pending when a second add raises the count to 2, the first result is
    // discarded and only the second can settle the banner.
    if (request != banner_requests_ || banner_ != Banner::kLoading) return nullptr;
    banner_ = filled ? Banner::kLoaded : Banner::kNone;
    return note("banner", "loaded", filled ? 1 : 0);
  });
}

void AdsSdk::removeBanner() {
  banner_ = Banner::kNone;
  banner_visible_ = false;
  ++banner_requests_;  // a load in flight comes to nothing
}

// A loaded, showing or shown interstitial stays; the request is not repeated.
void AdsSdk::loadInterstitial(Outbox& out) {
  // A repeated load while one is pending takes a new number, so the wait starts over and the
  // earlier result is ignored.
  if (inter_ != Inter::kNone && inter_ != Inter::kLoading) return;
  inter_ = Inter::kLoading;
  const uint64_t request = ++inter_requests_;
  const bool filled = fills(settings_.interstitial_fill, request);
  postAfter(out, settings_.interstitial_load_frames, [this, request, filled]() -> Json {
    if (request != inter_requests_ || inter_ != Inter::kLoading) return nullptr;
    inter_ = filled ? Inter::kLoaded : Inter::kNone;
    return note("interstitial", "loaded", filled ? 1 : 0);
  });
}

// Without a loaded interstitial the show fails: shown with status 0. A shown
// one covers the window from its "shown" notification on, until it closes
// by itself or the viewer closes it.
Json AdsSdk::showInterstitial(Outbox& out) {
  if (inter_ != Inter::kLoaded) {
    postAfter(out, settings_.shown_frames, [] { return note("interstitial", "shown", 0); });
    return nullptr;
  }
  // Leaving kLoaded at once uses up the advert: a second show before another load takes the
  // failing branch above.
  inter_ = Inter::kShowing;
  const uint64_t show = ++shows_;
  postAfter(out, settings_.shown_frames, [this, show]() -> Json {
    if (show != shows_ || inter_ != Inter::kShowing) return nullptr;
    inter_ = Inter::kUp;
    pressed_on_close_ = {};
    return note("interstitial", "shown", 1);
  });
  // Both delays count from the show call: 10 + 150 gives a close after 160 frames. The sum is made
  // in 64 bits and capped at INT_MAX, since two large settings could overflow an int.
  const int64_t closes = int64_t{settings_.shown_frames} + settings_.closed_frames;
  if (settings_.shown_frames >= 0 && settings_.closed_frames >= 0)
    postAfter(out, static_cast<int>(std::min<int64_t>(closes, INT_MAX)), [this, show]() -> Json {
      // Once the viewer has closed it the state is kClosing, so this timer yields nothing and
      // "closed" is reported once.
      if (show != shows_ || inter_ != Inter::kUp) return nullptr;
      inter_ = Inter::kNone;
      return note("interstitial", "closed", 1);
    });
  return nullptr;
}

// The view stays up, taking input, until its "closed" notification is out.
void AdsSdk::closeByViewer(Outbox& out) {
  if (inter_ != Inter::kUp) return;
  inter_ = Inter::kClosing;
  const uint64_t show = shows_;
  // A negative delay is raised to 0, because postAfter would otherwise drop the step and leave the
  // view in kClosing, covering the window.
  postAfter(out, std::max(settings_.close_tap_frames, 0), [this, show]() -> Json {
    if (show != shows_ || inter_ != Inter::kClosing) return nullptr;
    inter_ = Inter::kNone;
    return note("interstitial", "closed", 1);
  });
}

bool AdsSdk::showing() const {
  return (banner_ == Banner::kLoaded && banner_visible_) || interstitialUp();
}

void AdsSdk::drawView(const ViewTarget& target) {
  drawn_w_ = target.width;
  drawn_h_ = target.height;
  if (banner_ == Banner::kLoaded && banner_visible_)
    drawTestBanner(target, static_cast<float>(settings_.banner_width),
                   static_cast<float>(settings_.banner_height), banner_label_);
  if (interstitialUp()) drawTestInterstitial(target, inter_title_, inter_caption_);
}

// A tap on the close button closes: pressed and lifted on it.
void AdsSdk::viewPointer(const ViewPointer& e, Outbox& out) {
  if (e.pointer < 0 || e.pointer >= kPointerCount) return;
  bool& on_close = pressed_on_close_[static_cast<size_t>(e.pointer)];
  const PixelRect close = interstitialCloseButton(drawn_w_, drawn_h_);
  switch (e.phase) {
    case ViewPointer::Phase::kDown:
      // The press is remembered per pointer, so one finger's press and another's lift do not add
      // up to a tap.
      on_close = interstitialUp() && close.contains(e.x, e.y);
      break;
    case ViewPointer::Phase::kMove:
      break;
    case ViewPointer::Phase::kUp:
      if (on_close && close.contains(e.x, e.y)) closeByViewer(out);
      on_close = false;
      break;
  }
}

void AdsSdk::viewBack(Outbox& out) {
  closeByViewer(out);
}

}  // namespace tt::services
