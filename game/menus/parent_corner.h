// The parent corner, rm_parental, behind the parental gate: the sound and
// music switches, rating the app, the maker's other apps, keeping the last
// recording as an audio file (keep_melody.h), and the way home.
#pragma once

#include "game/ui/btn.h"

#include <string_view>

namespace tt::game {

// Reference positions, layout units. The home button anchors to its corner
// (align_ui); the four controls keep the middle of the view.
struct CornerSpot {
  float x, y;
};
inline constexpr CornerSpot kCornerHomeSpot{68, 67};
inline constexpr CornerSpot kCornerSoundSpot{342, 255};
inline constexpr CornerSpot kCornerMusicSpot{682, 255};
inline constexpr CornerSpot kCornerRateSpot{342, 462};
inline constexpr CornerSpot kCornerOtherSpot{682, 462};
// The privacy-policy and terms-of-use links, small, under the store buttons.
inline constexpr CornerSpot kCornerPrivacySpot{342, 543};
inline constexpr CornerSpot kCornerTermsSpot{682, 543};

// Slots of the shared text images drawn on the store buttons.
inline constexpr size_t kOtherGamesTextSlot = 3;
inline constexpr size_t kRateUsTextSlot = 6;
// The switches' labels (text_table.h's slots) start this far below each
// switch's bottom edge.
inline constexpr float kSwitchLabelGap = 8;
// The other-apps label sits this far left of and below the button's centre,
// clear of the icon at its right end.
inline constexpr float kOtherTextDx = -30, kOtherTextDy = 5;

// Switch frames.
inline constexpr int kSwitchOff = 0, kSwitchOn = 1;

// The maker's developer page in the store of `system` (Apple's on iOS,
// Google's elsewhere): build settings.
std::string_view developer_page(SystemKind system);

// The creation step of rm_parental: fits the view, builds the controls and
// reports the entry (its first-time variant once per installation).
void parental_screen_created(App& app);

// The sound switch: its frame shows `sound`. Switching it off switches the
// music off first.
class btnSound : public btn {
 public:
  void onCreate() override;
  void onUser(int n) override;
  void onDraw() override;  // with its label
};

// The music switch: its frame shows `music`; it does nothing while the sound
// is off.
class btnMusic : public btn {
 public:
  void onCreate() override;
  void onUser(int n) override;
  void onDraw() override;  // with its label
};

// Sends the user to the store's rating page; needs the network.
class rate_it : public btn {
 public:
  void onCreate() override;
  void onUser(int n) override;
  void onDraw() override;
};

// Opens the maker's page of other apps in the store; needs the network.
class btnOther : public btn {
 public:
  void onCreate() override;
  void onUser(int n) override;
  void onDraw() override;
};

// A link under the store buttons: its text (a shared text slot), which
// opens its page at once (the gate was solved to reach the corner). The
// page needs no network check of the game's: the browser says so itself.
class corner_link : public btn {
 public:
  void onCreate() override;
  void onUser(int n) override;
  void onDraw() override;

  // Which link it is: its text slot and its page.
  void show(int slot, std::string page);

 private:
  std::string page_;
};

// The maker's terms-of-use page (a build setting).
std::string_view terms_page();

// The corner's home button; also takes the back key.
class btnBackParental : public btn {
 public:
  void onCreate() override;
  void onUser(int n) override;
  void onBackKey() override;  // activates at once, without the squeeze
};

}  // namespace tt::game
