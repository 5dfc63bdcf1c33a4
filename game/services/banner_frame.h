// The glowing frame drawn around the visible banner: one triangle strip.
//
// A solid rectangle one "hard" unit larger than the banner on every side
// (the banner, drawn above the game, leaves only that border of it), then a
// soft band "soft" units wide fading to 0.2 opacity, its outer corners cut.
// hard = width / 320 and soft = 5 * width / 320, so the frame scales with
// the banner. Overlay units.
#pragma once

#include "engine/color.h"
#include "engine/render.h"

#include <array>

namespace tt::game {

inline constexpr Color kBannerFrameColor = Color::rgb(0xE9FFA6);
inline constexpr size_t kBannerFrameVertices = 21;

// The banner's top-left corner is (x, y); it is w x h.
std::array<StripVertex, kBannerFrameVertices> bannerFrame(float x, float y, float w, float h);

}  // namespace tt::game
