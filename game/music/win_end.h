// The end of play on a music screen: a short animation over everything,
// with the interface blocked and the banner hidden. It holds at frame 38
// while the ads controller shows an interstitial (when one is allowed and
// loaded, for at most 150 frames), then plays on and either returns to the
// menu or, in interstitial-only mode, goes away and leaves the child on the
// screen.
#pragma once

#include "game/base/app.h"

#include <string_view>

namespace tt::game {

class mediation;

inline constexpr std::string_view kWinEndAnimation = "UI/win_end/zastavka.json";
inline constexpr int kWinEndHoldFrame = 38;
inline constexpr int kWinEndFallbackFrames = 150;  // longest wait for the ads controller
inline constexpr int kWinEndDepth = -99999;

class win_end : public Obj {
 public:
  static constexpr int kContinue = 1;  // custom handler: end the hold
  // The ads controller idles it before it calls back.
  static constexpr int kFallbackTimer = 0;

  void onCreate() override;
  void onDestroy() override;
  void onFrame() override;
  void onTimer(int n) override;  // kFallbackTimer
  void onUser(int n) override;
  void onAnimationEnd() override;
  void onScreenEnd() override;  // frees the animation

  bool ps = false;          // held at frame 38
  bool inter_only = false;  // stay on the screen; set right after creation

 private:
  void hold();
  void resume();
  mediation* ads() const;
};

// A win_end at the centre of the current screen, or nullptr when the type
// is missing.
win_end* start_win_end(App& app);

}  // namespace tt::game
