// Cross-promotion on the main menu: the scheduler ipromo_control decides
// when a badge may appear, the badge ipromo plays its animation in free
// space between the menu's buttons, opens the promoted app's page when
// tapped (behind the parental gate) and leaves.
//
// The cross-promotion service (service "promo") is asked only off Windows;
// Windows builds show the badge with its built-in defaults. Every
// notification of the service means "ready" to the scheduler.
#pragma once

#include "engine/skeleton_model.h"
#include "game/ui/mt_obj.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tt::game {

// Timer 1 of both types: the scheduler's poll, the badge's life.
inline constexpr int kPromoPollTimer = 1;
inline constexpr int kPromoLifeTimer = 1;
// Scheduler waits, frames.
inline constexpr int kPromoPollFrames = 150;       // between polls
inline constexpr int kPromoReadyWaitFrames = 60;   // after the service's notification
inline constexpr int kPromoScreenWaitFrames = 30;  // after a badge screen starts
// Badge defaults, frames.
inline constexpr int kPromoDefaultLife = 150;
inline constexpr int kPromoDefaultPause = 300;
// Above the menu's buttons, below dialogs (-97 and nearer) and the
// parental gate (-99 and nearer).
inline constexpr int kPromoDepth = -50;

// The badge's animation and its three tracks.
inline constexpr std::string_view kPromoAnimation = "UI/promo/ipromo.json";
inline constexpr std::string_view kPromoArrive = "0_action_0";
inline constexpr std::string_view kPromoIdle = "0_action_0_";
inline constexpr std::string_view kPromoLeave = "0_action_1";
// The service's answer to promo_get when there is nothing to promote.
inline constexpr std::string_view kEmptyPromo = "empty_promo";
inline constexpr std::string_view kTapIgnoredLine = "promo: tap ignored while an advert plays";

// The address a badge opens without a service answer: the maker's own site
// (a build setting).
std::string_view promo_placeholder_url();

class ipromo_control : public Obj {
 public:
  void onCreate() override;
  void onDestroy() override;
  void onTimer(int n) override;
  void onNotify(const nlohmann::json& note) override;
  void onScreenStart() override;
  void onScreenEnd() override;

  // The badge's animation: read at the first badge of a visit to a badge
  // screen and kept until that screen ends, so a badge coming back every
  // few seconds neither parses its JSON nor decodes its pictures again.
  ImageId badgeAnimation();

  bool initialize = false;  // the service is ready (at once on Windows)
  std::array<ScreenId, 1> room_list{};

 private:
  bool onBadgeScreen() const;
  ImageId animation_ = kNoImage;  // owned
};

class ipromo : public mtObj {
 public:
  void onCreate() override;
  void onDestroy() override;
  void onTimer(int n) override;
  void onAnimationEnd() override;
  void onPress() override;
  void onScreenEnd() override;
  void onLateFrame() override;
  void onDraw() override;
  // Only the disc takes a tap, not the whole canvas around the burst.
  bool mtHit(float px, float py) const override;

  int time_life = kPromoDefaultLife;
  int time_pause = kPromoDefaultPause;
  std::string url;
  ImageId icon = kNoImage;  // the service's icon, owned; kNoImage: the animation's own

 private:
  void takeServiceAnswers();
  // Moves to free space between the menu's buttons.
  void place();
  // While a dialog or the parental gate is open the badge is hidden, takes
  // no tap, and its life and animation wait; `covered` says which.
  void cover(bool covered);
  bool covered_ = false;
  int held_life_ = -1;  // the life timer while covered
  float held_speed_ = 1;
  TypeId dlg_type_ = kNone, gate_type_ = kNone;
  std::vector<BonePose> pose_;  // sized once, for placing the icon
  int icon_bone_ = -1;
  bool owns_image_ = false;  // no scheduler keeps the animation (tests' badges alone)
};

}  // namespace tt::game
