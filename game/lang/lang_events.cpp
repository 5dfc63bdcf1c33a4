/*
 * Builds the language screen's event paths and hands them to send_first_time together with the
 * flag of each event. The first path is the first-session variant, the second the ordinary one,
 * and a language code, where there is one, comes last in both.
 */
#include "game/lang/lang_events.h"

#include "game/services/analytics.h"

namespace tt::game {

namespace {
constexpr std::string_view kScreen = "language_selection";
}  // namespace

void report_lang_enter(App& app) {
  send_first_time(app, events::kFirstEnterLang,
                  {events::kOther, events::kFirstSession, kScreen, "enter"},
                  {events::kOther, kScreen, "enter"});
}

void report_lang_tap(App& app, std::string_view code) {
  send_first_time(app, events::kFirstPressLang,
                  {events::kOther, events::kFirstSession, kScreen, "language_tap", code},
                  {events::kOther, kScreen, "language_tap", code});
}

// No ordinary path is passed, so later automatic downloads have nothing to report here.
void report_lang_auto(App& app) {
  send_first_time(app, events::kFirstAuto,
                  {events::kOther, events::kFirstSession, kScreen, "auto"});
}

void report_lang_success(App& app, std::string_view code) {
  send_first_time(app, events::kFirstSuccessLang,
                  {events::kOther, events::kFirstSession, kScreen, "language_success", code},
                  {events::kOther, kScreen, "language_success", code});
}

}  // namespace tt::game
