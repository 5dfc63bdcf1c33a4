// Registration of each subsystem's types, routines and sounds. App calls
// them in this order, so a subsystem may use the types of those before it.
#pragma once

namespace tt::game {

class App;

void registerAppTypes(App& app);      // app/: start-up, app controller, background
void registerUiTypes(App& app);       // ui/: touch dispatcher
void registerMenuTypes(App& app);     // menus/, lang/: the main menu's buttons
void registerMusicTypes(App& app);    // music/: note sequencer and replay routines
void registerServiceTypes(App& app);  // services/: ads, age gate controller, session metrics
void registerAgeTypes(App& app);      // age/: the age gate screen's entities
void registerPromoTypes(App& app);    // promo/: the cross-promotion badge
void registerScreens(App& app);       // every screen, once all types exist

}  // namespace tt::game
