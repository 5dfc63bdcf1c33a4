// The age gate screen, rm_age_input: a window asking an adult for their
// birth year, a scrolling year picker with OK and Cancel, Confirm, and a
// privacy-policy link. Every entity is an interface entity (mtObj): the
// touch dispatcher runs their press and global release handlers.
//
// Depths: the window -1; Confirm and the link -2; the picker -3; its
// buttons -4.
#pragma once

#include "engine/color.h"
#include "game/age/age_list_physics.h"
#include "game/base/callback.h"
#include "game/ui/btn.h"
#include "game/ui/mt_obj.h"

#include <array>
#include <optional>
#include <string_view>

namespace tt::game {

// Custom handlers of age_input_list, which its buttons run.
inline constexpr int kAgeListCancel = 0;
inline constexpr int kAgeListOk = 1;
// The picker buttons ignore touches for their first frames: timer
// kAgeButtonEnableTimer, kAgeButtonEnableFrames after creation, enables them.
inline constexpr int kAgeButtonEnableTimer = 11;
inline constexpr int kAgeButtonEnableFrames = 5;
// Ages above this are adults.
inline constexpr int kChildAgeLimit = 13;

// The window's place on the reference layout.
inline constexpr float kAgeWindowX = 512, kAgeWindowY = 287;

// The screen's creation step: fits the view and opens the window.
void age_input_screen_created(App& app);

// The year an age stands for in the current year `year`.
int age_year(int year, int age);
// The current year by the platform's clock (UTC).
int current_year(const App& app);

class age_input_window : public mtObj {
 public:
  void onCreate() override;
  void onDestroy() override;
  // Entities that end with their screen skip onDestroy: their images go here.
  void onScreenEnd() override;
  void onPress() override;
  void onGlobalRelease() override;
  void onFrame() override;
  void onDraw() override;
  bool mtHit(float px, float py) const override;

  // Opens the picker two steps nearer, on the chosen year once there is
  // one; nothing while one is open.
  void openPicker();
  // Confirm: hands the age on and leaves for the menu; without a year it
  // opens the picker instead.
  void confirm();
  // The image showing `age`'s year (0..120), or "----" for nullopt.
  ImageId label(std::optional<int> age) const;
  ImageId message() const { return message_; }

  bool start = true;  // no year chosen yet
  int age = 0;
  bool press = false;
  double blink_c = 0;
  float hit_w = 150, hit_h = 100;  // half-sizes of the year field

  EntityId list = kNoEntity, confirm_btn = kNoEntity, link = kNoEntity;

 private:
  ImageId message_ = kNoImage;
  // The age font's images: ages 0..120, then "----". Made once, so a
  // scrolling frame only draws.
  std::array<ImageId, AgeListPhysics::kOldestAge + 2> labels_{};
};

class age_input_list : public mtObj {
 public:
  void onCreate() override;
  void onDestroy() override;
  // Entities that end with their screen skip onDestroy: their images go here.
  void onScreenEnd() override;
  void onPress() override;
  void onFrame() override;
  void onGlobalRelease() override;
  void onUser(int n) override;
  void onDraw() override;
  bool mtHit(float px, float py) const override;

  // age_list_set_start_year: a first choice (placeholder row) without an
  // age, otherwise resting on the age's row.
  void age_list_set_start_year(std::optional<int> start_age = std::nullopt);
  // age_list_calc_spd: the snap (AgeListPhysics::calcSpeed).
  void age_list_calc_spd(double d, double t) { ph.calcSpeed(d, t); }
  bool inDragArea(float px, float py) const;

  AgeListPhysics ph;
  int age = 0;  // the row at the centre line, every frame
  float hit_w = 90, hit_h = 90;
  float drag_h = 100;  // the drag area reaches 100 above and below
  EntityId window = kNoEntity, btn_cancel = kNoEntity, btn_ok = kNoEntity;

 private:
  ImageId year_ = kNoImage;
};

class age_input_btn : public mtObj {
 public:
  void onCreate() override;
  void onDestroy() override;
  // Entities that end with their screen skip onDestroy: their images go here.
  void onScreenEnd() override;
  void onTimer(int n) override;
  void onPress() override;
  void onGlobalRelease() override;
  void onDraw() override;
  bool mtHit(float px, float py) const override;

  // The picker and the handler this button runs on it: kAgeListCancel or
  // kAgeListOk, which also puts the label at the button's left or right.
  Callback picker{kNoEntity, kAgeListCancel};
  ImageId text = kNoImage;  // owned
  bool held = false;
};

class age_input_confirm : public mtObj {
 public:
  void onCreate() override;
  void onDestroy() override;
  // Entities that end with their screen skip onDestroy: their images go here.
  void onScreenEnd() override;
  void onPress() override;
  void onFrame() override;
  void onUser(int n) override;
  void onDraw() override;

  EntityId window = kNoEntity;
  ImageId text = kNoImage;  // owned
  double btn_pos = 0;
  bool btn_frozen = false;
  float btn_start_scale = 1, btn_end_scale = 1;
};

class age_input_link : public mtObj {
 public:
  void onCreate() override;
  void onDestroy() override;
  // Entities that end with their screen skip onDestroy: their images go here.
  void onScreenEnd() override;
  void onPress() override;
  void onGlobalRelease() override;
  void onDraw() override;
  // Renders the link's text as its image.
  void link_init(std::string_view text);

  std::string_view url;
  // Brown like every text: a light blue on the sky behind it can hardly be
  // read.
  Color col = kLabelBrown;
  bool held = false;
};

// The maker's privacy-policy page for the system the game runs on (build
// settings).
std::string_view privacy_policy_url(SystemKind system);

}  // namespace tt::game
