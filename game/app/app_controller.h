// The app controller: lives for the whole run, owns the sequencer, the
// interface string table and the shared text images, follows the service
// readiness and update-prompt notifications, plays the menu music on the
// menu screens, offers the rating every third run and the update prompt at
// each menu visit, and remembers the last screen left.
#pragma once

#include "game/app/app.h"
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

class appController : public Obj {
 public:
  void onCreate() override;
  void onNotify(const nlohmann::json& note) override;
  void onScreenStart() override;
  void onScreenEnd() override;
  void onTimer(int n) override;

  bool first_start = false;  // the rating check of this run has not been made yet
  LocTable loc;              // loc_key and loc_val

 private:
  void ratingCheck();
  void updateCheck();
};

// Closes every dialog, opens the store's rating page of this app and
// remembers ("rate" = 1 in setting.json) that the user was sent there.
void rate_app(App& app);

// Ends the app: the run stops after this frame (exit code 0; the window
// closes on the desktop).
void yes_exit(App& app);

// The app's package name in the store (a build setting).
std::string_view package_name();

}  // namespace tt::game
