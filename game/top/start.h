// The start screen: splash, start-up of the global state and settings, the
// controllers that live for the whole run, then the main menu.
#pragma once

#include "game/base/app.h"

namespace tt::game {

// Splash animation: 30 frames at half a frame per game frame = 60 frames.
inline constexpr int kSplashWidth = 512;
inline constexpr int kSplashHeight = 256;
inline constexpr int kSplashFrames = 30;
inline constexpr float kSplashSpeed = 0.5f;

class start : public Obj {
 public:
  void onCreate() override;
  void onAnimationEnd() override;
  void onNotify(const nlohmann::json& note) override;
  void onUser(int n) override;
  void onTimer(int n) override;
  void onDraw() override;

  bool assets_init = false;  // the included files can be read

 private:
  // Custom handlers.
  static constexpr int kArmTimeout = 0, kCreateControllers = 1;
  // Timers: the time-out leaves for the menu; the settle timer, once the
  // controllers exist, arms the time-out.
  static constexpr int kLeaveTimer = 0, kSettleTimer = 1;

  void createControllers();
  void armTimeout();
  bool controllers_made_ = false;
};

// Sets up the global state, loads the settings and, on the first run,
// chooses the language. Once per run, from the start entity.
void startupset(App& app);

// The first run's language: the device language when it is supported and
// the device is online (its sound pack is then requested), else English.
void choose_first_language(App& app);

// Shows the reference area centred in the window at the largest scale that
// fits, with the view widened or heightened around it to fill the window:
// no bars.
void setup_start_view(App& app);

}  // namespace tt::game
