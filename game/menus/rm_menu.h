// The main menu screen, rm_menu: the hub between the music screens and the
// grown-up screens.
#pragma once

namespace tt::game {

class App;

// Where the language button is created; its create handler moves it to its
// own place.
inline constexpr float kLangMenuCreateX = 68, kLangMenuCreateY = 416;

// The creation step of rm_menu. While the ads service's request for the age
// gate is pending (show_age_window 1) it marks the request as served (2)
// and goes straight to rm_age_input, building nothing; otherwise it fits
// the view, builds the buttons, holds back interstitials on the music
// screens and reports the entry.
void menu_screen_created(App& app);

}  // namespace tt::game
