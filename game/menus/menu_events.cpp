/*
 * Reports the menu's entry and button presses, with separate paths for the first time in an
 * installation.
 */
#include "game/menus/menu_events.h"

#include "game/services/analytics.h"

namespace tt::game {

void report_menu_enter(App& app) {
  send_first_time(app, events::kFirstEnterMenu,
                  {events::kOther, events::kFirstSession, "main_menu", "enter"},
                  {events::kOther, "main_menu", "enter"});
}

void report_menu_action(App& app, std::string_view button) {
  if (claim_first_time(app, events::kFirstActionMenu.key)) {
    // Sent in place of the ordinary action, whereas report_menu_enter passes both paths. The flag
    // is shared by all buttons.
    send_event(app, {events::kOther, events::kFirstSession, "main_menu", "first_action", button});
    return;
  }
  send_event(app, {events::kOther, "main_menu", "action", button});
}

}  // namespace tt::game
