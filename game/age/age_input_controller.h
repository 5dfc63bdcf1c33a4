// The age gate's controller: lives for the whole run, created first so that
// it hears the ads SDK's consent notifications:
//   {"service":"ads","kind":"consent","action":"age_gate"}  the SDK's consent
//     flow asks for the age gate: the next main menu start forwards to it;
//   {"service":"ads","kind":"consent","action":"ready"}  the SDK has gathered
//     the user's consent: its value (ads_read_consent) is reported once per
//     installation, remembered in consent_info.
#pragma once

#include "game/base/app.h"

#include <nlohmann/json_fwd.hpp>

namespace tt::game {

// Values of the global show_age_window.
inline constexpr int kAgeGateNotAsked = 0;
inline constexpr int kAgeGateAsked = 1;  // the next main menu start forwards to the gate
inline constexpr int kAgeGateShown = 2;  // the menu has forwarded in this run

class age_input_controller : public Obj {
 public:
  void onCreate() override;
  void onNotify(const nlohmann::json& note) override;

  ScreenId NameRoomMenu = kNone;  // where the gate goes when it is done

 private:
  void reportConsentOnce();
};

}  // namespace tt::game
