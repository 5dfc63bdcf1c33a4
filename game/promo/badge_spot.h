// Where the cross-promotion badge sits on the menu: in free space between
// the buttons, never over one, at every window shape.
#pragma once

#include "engine/entity.h"
#include "engine/render.h"
#include "game/base/helpers.h"

#include <span>

namespace tt::game {

// Space kept between the badge's box and a button's, layout units.
inline constexpr float kBadgeClearance = 6;
// The box may pass the view's edge by this much at no cost: the badge's
// canvas is clear that far around its burst at rest, layout units.
inline constexpr float kBadgeEdgeSlack = 16;
// Candidate centres are tried this far apart, layout units.
inline constexpr float kBadgeSpotStep = 4;

// The centre for a badge of `half_w` x `half_h` (half its box) in the
// visible view `view`, clear of every box in `taken` by kBadgeClearance.
// Of the clear centres, the one whose box leaves the view least (beyond
// kBadgeEdgeSlack), then the one nearest `centre`; where no centre is clear (a view too small for
// the badge), the one covering the least of the boxes.
Point badge_spot(const ViewPort& view, std::span<const Entity::Box> taken, float half_w,
                 float half_h, Point centre);

}  // namespace tt::game
