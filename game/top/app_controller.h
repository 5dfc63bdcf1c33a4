// The app controller: lives for the whole run, owns the sequencer, the
// interface string table and the shared text images, follows the service
// readiness and update-prompt notifications, plays the menu music on the
// menu screens, offers the rating every third run and the update prompt at
// each menu visit, and remembers the last screen left.
#pragma once

#include "game/base/app.h"
#include "game/lang/loc_table.h"

namespace tt::game {

// Timer of appController: the update check, 10 frames after each start of
// rm_menu.
inline constexpr int kUpdateCheckTimer = 2;
inline constexpr int kUpdateCheckDelay = 10;
// The rating is offered on runs whose number is a multiple of this.
inline constexpr int kRatingRunPeriod = 3;
// The flexible update prompt waits this long after it was last closed, and
// is not offered again once closed this often (until "Last_ver").
inline constexpr double kFlexibleWaitDays = 2;
inline constexpr double kFlexibleCloseLimit = 2;
// Custom handler of appController: the rating page has opened behind the
// gate; remember it.
inline constexpr int kRatedHandler = 14;

class appController : public Obj {
 public:
  void onCreate() override;
  void onNotify(const nlohmann::json& note) override;
  void onScreenStart() override;
  void onScreenEnd() override;
  void onTimer(int n) override;
  void onUser(int n) override;

  bool first_start = false;  // the rating check of this run has not been made yet
  LocTable loc;              // loc_key and loc_val

 private:
  void ratingCheck();
  void updateCheck();
};

// The rating dialog's rate button: closes every dialog and opens the
// parental gate; on the right answer the store's rating page of this app
// opens and "rate" = 1 is saved in setting.json (the user was sent there).
// The gate's caller is the app controller, which outlives the dialog.
void rate_app(App& app);

// The parent corner's rate button: the same, at once (a gate was solved to
// reach the corner).
void rate_app_from_parent_corner(App& app);

// The store's rating page of this app.
std::string rating_page();

// The app controller, or nullptr before start-up has made it.
appController* app_controller(App& app);

// Ends the app: the run stops after this frame (exit code 0; the window
// closes on the desktop).
void yes_exit(App& app);

// The app's package name in the store (a build setting).
std::string_view package_name();

}  // namespace tt::game
