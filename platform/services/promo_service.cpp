/*
 * Answers the promotion calls straight from the settings. Only promo_init leads to a notification,
 * and only the advert question looks at live state, through the function handed to the
 * constructor.
 */
#include "platform/services/promo_service.h"

namespace tt::services {

namespace {
constexpr std::string_view kIconName = "promo_icon";
}  // namespace

Json PromoService::call(std::string_view call, const Json& args, Outbox& out) {
  if (call == "promo_init") {
    if (settings_.ready_frames >= 0)
      out.post({{"service", "promo"}, {"event", "ready"}}, settings_.ready_frames);
    return nullptr;
  }
  if (call == "promo_validate") return settings_.validate;
  if (call == "promo_get") return settings_.promo;
  if (call == "promo_life") return settings_.life_seconds;
  if (call == "promo_pause") return settings_.pause_seconds;
  if (call == "promo_link") return settings_.link;
  if (call == "promo_picture") return kIconName;
  if (call == "promo_icon") {
    // The name promo_picture gave must come back here unchanged; another name, or no argument,
    // answers null.
    const bool ours = args.is_array() && !args.empty() && args[0] == kIconName;
    return ours ? Json(settings_.icon) : Json();
  }
  // Calling an empty std::function throws, so it is tested first.
  if (call == "promo_is_playing_ad") return advert_showing_ && advert_showing_();
  return nullptr;
}

}  // namespace tt::services
