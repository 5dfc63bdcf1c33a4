// The main menu's analytics: its entry and the presses of its grown-up
// buttons.
#pragma once

#include <string_view>

namespace tt::game {

class App;

// "main_menu" "enter", preceded by its first-session variant on the first
// entry of the installation.
void report_menu_enter(App& app);

// When a first-time report saves its flag: the parent-corner button saves
// it before reporting, every other caller after.
enum class FlagSave { kBeforeReport, kAfterReport };

// A press of `button` ("btn_parental", "btn_lang_menu"): the first-session
// "first_action" for whichever of them is pressed first in the
// installation, the ordinary "action" afterwards.
void report_menu_action(App& app, std::string_view button, FlagSave save);

}  // namespace tt::game
