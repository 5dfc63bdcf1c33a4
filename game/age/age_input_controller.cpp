/*
 * Turns the ads service's consent notifications into two effects: a global flag raised for the age
 * gate, and an analytics event guarded by a mark on disk. Both actions pass the same three-field
 * test, and a note that fits neither changes nothing.
 */
#include "game/age/age_input_controller.h"

#include "game/age/consent_info.h"
#include "game/base/helpers.h"
#include "game/services/analytics.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tt::game {

namespace {

bool isConsent(const nlohmann::json& note, std::string_view action) {
  return note.is_object() && text_member(note, "service") == "ads" &&
         text_member(note, "kind") == "consent" && text_member(note, "action") == action;
}

// The SDK's value as report text: texts as they are, anything else as JSON.
std::string consentText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  return detail::dlogText(value);
}

}  // namespace

void age_input_controller::onCreate() {
  NameRoomMenu = app().ids.rm_menu;
  g().show_age_window = kAgeGateNotAsked;
}

void age_input_controller::onNotify(const nlohmann::json& note) {
  if (isConsent(note, "age_gate")) {
    // Only the not-asked state moves on, so a repeated request cannot take a gate already shown
    // (2) back to 1.
    if (g().show_age_window == kAgeGateNotAsked) g().show_age_window = kAgeGateAsked;
    return;
  }
  if (isConsent(note, "ready")) reportConsentOnce();
}

void age_input_controller::reportConsentOnce() {
  App& a = app();
  Files& files = a.platform().files();
  if (read_consent_init(files) != 0) return;
  const std::string value =
      consentText(a.platform().callService("ads", "ads_read_consent", nlohmann::json::array()));
  // The event goes out before the mark is written, and the mark is what stops the next "ready" at
  // the check above.
  send_event(a, {"ads_counter", "consent", value});
  if (!write_consent_init(files, 1)) dlog(a, "age gate: consent_info could not be written");
}

}  // namespace tt::game
