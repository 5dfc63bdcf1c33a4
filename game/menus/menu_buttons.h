// The main menu's buttons: the three game buttons, which keep their place
// and slide to their music screen, and the parent-corner button, which
// anchors to its corner and sits behind the parental gate.
#pragma once

#include "game/ui/btn.h"

namespace tt::game {

// Reference positions of the menu's buttons, layout units.
struct MenuSpot {
  float x, y;
};
inline constexpr MenuSpot kParentalSpot{68, 67};
inline constexpr MenuSpot kGame1Spot{224, 384};
inline constexpr MenuSpot kGame2Spot{512, 160};
inline constexpr MenuSpot kGame3Spot{800, 416};

// Not a type of its own: what the three game buttons share.
class btn_game : public btn {
 public:
  void onCreate() override;
  void onUser(int n) override;

 protected:
  virtual ScreenId target() const = 0;
  // Included image and its cache name.
  virtual std::string_view imagePath() const = 0;
  virtual std::string_view imageName() const = 0;
};

class btn_game1 : public btn_game {  // the piano
 protected:
  ScreenId target() const override;
  std::string_view imagePath() const override { return "UI/menu/btn_piano.png"; }
  std::string_view imageName() const override { return "spr_btn_piano"; }
};

class btn_game2 : public btn_game {  // the cats
 protected:
  ScreenId target() const override;
  std::string_view imagePath() const override { return "UI/menu/btn_cats.png"; }
  std::string_view imageName() const override { return "spr_btn_cats"; }
};

class btn_game3 : public btn_game {  // the animals
 protected:
  ScreenId target() const override;
  std::string_view imagePath() const override { return "UI/menu/btn_animals.png"; }
  std::string_view imageName() const override { return "spr_btn_animals"; }
};

class btnParental : public btn {
 public:
  void onCreate() override;
  void onPress() override;
  void onUser(int n) override;
};

}  // namespace tt::game
