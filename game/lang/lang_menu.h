// The main menu's language button: shows the current language's flag and,
// behind the parental gate, leads to the language screen.
#pragma once

#include "game/ui/btn.h"

#include <string>
#include <string_view>

namespace tt::game {

// Where the button stands in the reference layout, whatever position it is
// created at; the screen start then anchors it toward the top-right corner.
inline constexpr float kLangMenuX = 896, kLangMenuY = 64;

class lang_menu : public btn {
 public:
  void onCreate() override;
  void onPress() override;
  void onUser(int n) override;
};

// The included flag of a language code: "lang/spr_lang_" + code + ".png".
std::string flag_path(std::string_view code);

}  // namespace tt::game
