/*
 * Words the menu's events in a first-time and an ordinary form, with a stored flag deciding
 * between them.
 */
#include "game/menus/menu_events.h"

#include "game/services/analytics.h"

namespace tt::game {

void report_menu_enter(App& app) {
  send_first_time(app, events::kFirstEnterMenu,
                  {events::kOther, events::kFirstSession, "main_menu", "enter"},
                  {events::kOther, "main_menu", "enter"});
}

void report_menu_action(App& app, std::string_view button, FlagSave save) {
  // Named, so the arrays behind both lists live until the function returns.
  const std::initializer_list<EventWord> first = {events::kOther, events::kFirstSession,
                                                  "main_menu", "first_action", button};
  const std::initializer_list<EventWord> ordinary = {events::kOther, "main_menu", "action", button};
  if (save == FlagSave::kBeforeReport) {
    // The claim is evaluated as an argument, hence before send_event starts.
    send_event(app, claim_first_time(app, events::kFirstActionMenu.key) ? first : ordinary);
    return;
  }
  send_first_time(app, events::kFirstActionMenu, first, ordinary);
}

}  // namespace tt::game
