#include "game/promo/badge_spot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace tt::game {

namespace {

float overlap(float a0, float a1, float b0, float b1) {
  return std::max(0.0f, std::min(a1, b1) - std::max(a0, b0));
}

}  // namespace

Point badge_spot(const ViewPort& view, std::span<const Entity::Box> taken, float half_w,
                 float half_h, Point centre) {
  // Centres keep the badge's middle on screen; its box may leave the view
  // by less than half, where the view has no room for all of it.
  const float left = view.x, right = view.x + view.w, top = view.y, bottom = view.y + view.h;
  Point best = centre;
  // (covered area of the buttons, area outside the view, distance to centre)
  auto best_cost = std::make_tuple(std::numeric_limits<float>::max(), 0.0f, 0.0f);
  // The grid goes through `centre`, so a symmetric layout gets a symmetric place.
  const float x0 = centre.x - std::floor((centre.x - left) / kBadgeSpotStep) * kBadgeSpotStep;
  const float y0 = centre.y - std::floor((centre.y - top) / kBadgeSpotStep) * kBadgeSpotStep;
  for (float cy = y0; cy <= bottom; cy += kBadgeSpotStep) {
    for (float cx = x0; cx <= right; cx += kBadgeSpotStep) {
      const float l = cx - half_w, r = cx + half_w, t = cy - half_h, b = cy + half_h;
      float covered = 0;
      for (const Entity::Box& box : taken)
        covered += overlap(l, r, box.left - kBadgeClearance, box.right + kBadgeClearance) *
                   overlap(t, b, box.top - kBadgeClearance, box.bottom + kBadgeClearance);
      const float s = kBadgeEdgeSlack;
      const bool within = l >= left - s && r <= right + s && t >= top - s && b <= bottom + s;
      const float outside = within ? 0
                                   : (r - l) * (b - t) - overlap(l, r, left - s, right + s) *
                                                             overlap(t, b, top - s, bottom + s);
      const auto cost = std::make_tuple(covered, outside, std::hypot(cx - centre.x, cy - centre.y));
      if (cost < best_cost) {
        best_cost = cost;
        best = {cx, cy};
      }
    }
  }
  return best;
}

}  // namespace tt::game
