// Registration of each subsystem's types, routines and sounds. App calls
// them in this order, so a subsystem may use the types of those before it.
//
// Names: an entity class carries the name it is registered under
// (firstRoomButton, btn_close, win_end), since those names are what state
// dumps, traces and scripts show; a class registered from a key table
// (key_table.h) finds its names in that table. Every other type is
// PascalCase. Custom handlers and timers are named constants next to the
// type that owns them: a handler's name says what it does or when it runs
// (kActivate, kShowBanner, kAfterParentalGate); a timer's ends in Timer.
#pragma once

namespace tt::game {

class App;

void registerAppTypes(App& app);      // top/: start-up, app controller, background
void registerUiTypes(App& app);       // ui/: touch dispatcher
void registerMenuTypes(App& app);     // menus/, lang/: the main menu's buttons
void registerMusicTypes(App& app);    // music/: note sequencer and replay routines
void registerServiceTypes(App& app);  // services/: ads, age gate controller, session metrics
void registerAgeTypes(App& app);      // age/: the age gate screen's entities
void registerPromoTypes(App& app);    // promo/: the cross-promotion badge
void registerScreens(App& app);       // every screen, once all types exist

}  // namespace tt::game
