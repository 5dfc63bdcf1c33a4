/*
 * Computes one triangle strip from the banner's rectangle: four vertices fill the solid part, then
 * seventeen zigzag between its edge and a faded outer ring.
 */
#include "game/services/banner_frame.h"

namespace tt::game {

std::array<StripVertex, kBannerFrameVertices> bannerFrame(float x, float y, float w, float h) {
  // For a banner 320 wide, hard is 1, soft 5 and half 2.5; at x = 0 the solid part spans -1 to 321
  // and the band reaches -6 and 326.
  const float hard = w / 320;
  const float soft = 5 * w / 320;
  const float half = soft / 2;
  const float left = x - hard, top = y - hard;
  const float right = x + w + hard, bottom = y + h + hard;
  constexpr float kSolid = 1, kFaded = 0.2f;
  const auto v = [](float vx, float vy, float alpha) {
    return StripVertex{vx, vy, kBannerFrameColor, alpha};
  };
  // The band starts on the rectangle's last vertex, so the repeated point joins both parts without
  // a visible triangle.
  return {{
      // the solid rectangle
      v(right, bottom, kSolid),
      v(left, bottom, kSolid),
      v(right, top, kSolid),
      v(left, top, kSolid),
      // the soft band, clockwise from the top-left corner
      v(left, top, kSolid),
      v(right + half, top - soft, kFaded),
      v(right, top, kSolid),
      v(right + soft, top - half, kFaded),
      v(right, top + 1, kSolid),
      v(right + soft, bottom + half, kFaded),
      v(right, bottom, kSolid),
      v(right + half, bottom + soft, kFaded),
      v(right - 1, bottom, kSolid),
      v(left - half, bottom + soft, kFaded),
      v(left, bottom, kSolid),
      v(left - soft, bottom + half, kFaded),
      v(left, bottom - 1, kSolid),
      v(left - soft, top - half, kFaded),
      v(left, top, kSolid),
      v(left - half, top - soft, kFaded),
      v(right + half, top - soft, kFaded),
  }};
}

}  // namespace tt::game
