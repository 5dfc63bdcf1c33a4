// The game's text styles. Unknown styles draw as style 0.
//
//   style  face                         use
//   0      regular rounded              default
//   4      light rounded                quiet captions
//   5      bold rounded, soft halo      titles over busy art: a half-alpha
//                                       glow around the letters
//   6      bold rounded                 every interface text
//   22     regular rounded, underlined  the age gate's link
//
// Scripts the rounded face lacks use the Noto face of the same weight
// (regular for light).
#pragma once

namespace tt::text {

enum class Weight { kLight, kRegular, kBold };
inline constexpr int kWeightCount = 3;

struct TextStyle {
  Weight weight = Weight::kRegular;
  bool underline = false;
  bool halo = false;
};

constexpr TextStyle textStyle(int style) {
  switch (style) {
    case 4:
      return {.weight = Weight::kLight};
    case 5:
      return {.weight = Weight::kBold, .halo = true};
    case 6:
      return {.weight = Weight::kBold};
    case 22:
      return {.weight = Weight::kRegular, .underline = true};
    default:
      return {};
  }
}

}  // namespace tt::text
