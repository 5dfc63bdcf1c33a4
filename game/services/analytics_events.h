// The analytics catalogue: every event name the game reports, and the
// first-time flags of the `metrica` map with the way each one is reported.
// Reports are read by these names; never rename one.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tt::game::events {

// --- event names ---
inline constexpr std::string_view kOther = "other";             // screens and controls
inline constexpr std::string_view kAdsCounter = "ads_counter";  // adverts and consent
inline constexpr std::string_view kNewSession = "new_session";
inline constexpr std::string_view kSessionNumb = "session_numb";
inline constexpr std::string_view kSession = "session";       // every 10 seconds
inline constexpr std::string_view k10Counter = "10_counter";  // right after each "session"
inline constexpr std::string_view kFunnel = "funnel";
inline constexpr std::string_view kDiscovered = "discovered";
inline constexpr std::string_view kUserFlow = "user_flow";

inline constexpr std::array kNames = {kOther,     kAdsCounter, kNewSession, kSessionNumb, kSession,
                                      k10Counter, kFunnel,     kDiscovered, kUserFlow};

// First word of most first-time variants of "other" events, e.g.
// "first_session", "main_menu", "enter" beside "main_menu", "enter".
inline constexpr std::string_view kFirstSession = "first_session";

}  // namespace tt::game::events

namespace tt::game {

// How a first encounter is reported beside the ordinary event.
enum class FirstTime : uint8_t {
  kEitherOr,        // the first-time event once, the ordinary one afterwards
  kFirstAndAlways,  // the first-time event once, the ordinary one every time
  kFirstOnly,       // the first-time event once, nothing afterwards
};

struct FirstTimeFlag {
  std::string_view key;  // in the `metrica` map
  FirstTime pattern;
};

}  // namespace tt::game

namespace tt::game::events {

inline constexpr FirstTimeFlag kFirstEnterMenu{"first_enter_menu", FirstTime::kFirstAndAlways};
inline constexpr FirstTimeFlag kFirstEnterPc{"first_enter_pc", FirstTime::kFirstAndAlways};
inline constexpr FirstTimeFlag kFirstEnterLang{"first_enter_lang", FirstTime::kEitherOr};
// Shared by the menu's language and parent-corner buttons: whichever is
// pressed first reports the first action.
inline constexpr FirstTimeFlag kFirstActionMenu{"first_action_menu", FirstTime::kEitherOr};
inline constexpr FirstTimeFlag kFirstPressLang{"first_press_lang", FirstTime::kEitherOr};
inline constexpr FirstTimeFlag kFirstSuccessLang{"first_success_lang", FirstTime::kEitherOr};
inline constexpr FirstTimeFlag kFirstNoInet{"first_no_inet", FirstTime::kFirstOnly};
inline constexpr FirstTimeFlag kFirstAuto{"first_auto", FirstTime::kFirstOnly};

inline constexpr std::array kFirstTimeFlags = {kFirstEnterMenu,  kFirstEnterPc,   kFirstEnterLang,
                                               kFirstActionMenu, kFirstPressLang, kFirstSuccessLang,
                                               kFirstNoInet,     kFirstAuto};

}  // namespace tt::game::events
